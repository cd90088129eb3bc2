#pragma once
// Program entry: the one-time preparation, then the restart loop until the
// main menu's "4 = Ende" or a fatal error.
#include "state/program.h"

namespace tb {

// Runs the program on p; returns the process exit status (0 after "4 = Ende",
// 1 after a fatal error, which has been shown as "System Fehler ").
int run_program(Program& p);

}  // namespace tb
