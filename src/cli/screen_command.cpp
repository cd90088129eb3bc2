// The full-screen program, as a start without arguments has always run it.
#include <exception>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/start_folder.h"
#include "platform/error.h"
#include "platform/error_text.h"
#include "platform/terminal/terminal.h"
#include "shell/program.h"

namespace tb::cli {

int run_screen(const Options& o, Io io) {
  // A folder given on the command line is the folder the program starts in.
  if (o.folder && !enter_folder(*o.folder, io.err)) return 2;
  int status = 1;
  std::string printouts;
  std::string report;
  std::string cause;
  // Said once the terminal is given back, however the program ends.
  std::vector<std::string> notices;
  auto say_notices = [&] {
    for (const std::string& line : notices) io.err << shown(line) << "\n";
  };
  try {
    TerminalPlatform plat;
    Program prog(plat);
    prog.keep_change_log = true;
    try {
      status = run_program(prog);
    } catch (const Terminated&) {
      notices = prog.notices;
      throw;
    }
    printouts = prog.print_report;
    notices = prog.notices;
    // Leaving curses also leaves the terminal's alternate screen, which takes
    // the "System Fehler " report with it; so it is repeated on stderr, with
    // its cause in words on the line after it.
    if (status != 0) {
      report = to_utf8(prog.fatal_report.substr(0, prog.fatal_report.size() - 1));
      cause = prog.fatal_cause;
    }
  } catch (const Terminated& t) {
    say_notices();
    if (!t.report.empty()) io.err << t.report << "\n";
    return 128 + t.signal;
  } catch (const SystemError& e) {
    report = "System Fehler  " + std::to_string(e.number);
    cause = cause_of(e);
    status = 1;
  } catch (const std::exception& e) {
    report = std::string("tarumbello: ") + e.what();
    status = 1;
  }
  if (!printouts.empty()) io.err << printouts << "\n";
  say_notices();
  if (!report.empty()) io.err << report << "\n";
  if (!cause.empty()) io.err << "Ursache: " << cause << "\n";
  return status;
}

}  // namespace tb::cli
