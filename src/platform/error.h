#pragma once
// Errors carry the program's error numbers. File and device errors (52 to 76)
// only raise the I/O error flag; every other number is fatal and travels as this
// exception to the one place that shows "System Fehler ".
#include <string>

namespace tb {

struct SystemError {
  int number;
  std::string cause = "";  // what went wrong in German words (UTF-8), when more is known
};

// Thrown by the terminal's key poll after SIGINT, SIGTERM, SIGHUP or SIGQUIT:
// the program unwinds, the terminal is given back, the process ends with
// status 128 + signal.
struct Terminated {
  int signal;
  // What the program has to say on standard error once the terminal is given
  // back (where the emergency save went); filled in while it unwinds.
  std::string report = {};
};

}  // namespace tb
