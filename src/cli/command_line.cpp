
#include "cli/commands.h"

namespace tb::cli {

int run_command_line(int argc, char* const argv[], Io io) {
  Parsed parsed = parse_options(argc, argv);
  if (!parsed.ok) {
    io.err << "tarumbello: " << parsed.error << " (Hilfe: tarumbello --help)\n";
    return 2;
  }
  const Options& o = parsed.options;
  switch (o.command) {
    case Command::kScreen:
      return run_screen(o, io);
    case Command::kHelp:
      return print_help(io);
    case Command::kVersion:
      return print_version(io);
    case Command::kPdf:
      return run_pdf_filter(o, io);
    case Command::kPrint:
      return run_print(o, io);
    case Command::kExport:
      return run_export(o, io);
    case Command::kCheck:
      return run_check(o, io);
    case Command::kLog:
      return run_log(o, io);
  }
  return 2;
}

}  // namespace tb::cli
