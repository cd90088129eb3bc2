#include <cstdio>
#include <exception>
#include <string>

#include "platform/error.h"
#include "platform/terminal.h"
#include "shell/program.h"

int main() {
  int status = 1;
  std::string report;
  try {
    tb::TerminalPlatform plat;
    tb::Program prog(plat);
    status = tb::run_program(prog);
    // Leaving curses also leaves the terminal's alternate screen, which takes
    // the "System Fehler " report with it; so it is repeated on stderr.
    if (status != 0)
      report = tb::to_utf8(prog.fatal_report.substr(0, prog.fatal_report.size() - 1));
  } catch (const tb::Terminated& t) {
    return 128 + t.signal;
  } catch (const tb::SystemError& e) {
    report = "System Fehler  " + std::to_string(e.number);
    status = 1;
  } catch (const std::exception& e) {
    report = std::string("tarumbello: ") + e.what();
    status = 1;
  }
  if (!report.empty()) std::fprintf(stderr, "%s\n", report.c_str());
  return status;
}
