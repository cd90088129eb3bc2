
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
    case Command::Screen:
      return run_screen(o, io);
    case Command::Help:
      return print_help(io);
    case Command::Version:
      return print_version(io);
    case Command::Pdf:
      return run_pdf_filter(o, io);
    case Command::Print:
      return run_print(o, io);
    case Command::Export:
      return run_export(o, io);
    case Command::Check:
      return run_check(o, io);
    case Command::Log:
      return run_log(o, io);
  }
  return 2;
}

}  // namespace tb::cli
