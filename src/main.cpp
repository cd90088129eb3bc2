#include <cstdio>
#include <exception>
#include <string>

#include "platform/error.h"
#include "platform/terminal.h"
#include "shell/program.h"

namespace {

// A screen row as UTF-8 text without the blanks around it.
std::string trimmed_row(const tb::Screen& s, int row) {
  tb::Bytes text;
  for (int c = 1; c <= tb::kCols; ++c) text += static_cast<char>(tb::read_char(s, row, c));
  size_t first = text.find_first_not_of(' ');
  if (first == tb::Bytes::npos) return "";
  size_t last = text.find_last_not_of(' ');
  return tb::to_utf8(text.substr(first, last - first + 1));
}

}  // namespace

int main() {
  int status = 1;
  std::string report;
  try {
    tb::TerminalPlatform plat;
    tb::Program prog(plat);
    status = tb::run_program(prog);
    // Leaving curses also leaves the terminal's alternate screen, which takes
    // the "System Fehler " report with it; so it is repeated on stderr.
    if (status != 0) report = trimmed_row(plat.screen, 24);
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
