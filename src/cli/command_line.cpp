// The command that argv names, and what all commands share: a result that
// cannot be written out fails the command.
#include "cli/commands.h"

namespace tb::cli {

namespace {

int run_command(const Options& o, Io io) {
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
    case Command::kReport:
      return run_report(o, io);
    case Command::kLog:
      return run_log(o, io);
    case Command::kLock:
      return run_lock(o, io);
    case Command::kInfo:
      return print_info(o, io);
  }
  return 2;
}

}  // namespace

int run_command_line(int argc, char* const argv[], Io io) {
  Parsed parsed = parse_options(argc, argv);
  if (!parsed.ok) {
    io.err << "tarumbello: " << shown(parsed.error) << " (Hilfe: tarumbello --help)\n";
    return 2;
  }
  const int status = run_command(parsed.options, io);
  // A full disk or a closed standard output shows only when the text is
  // handed over: a result that did not get out is a failure of every command.
  io.out.flush();
  if (io.out.ok()) return status;
  io.err << "tarumbello: Ausgabe konnte nicht geschrieben werden\n";
  return status == 0 ? 1 : status;
}

}  // namespace tb::cli
