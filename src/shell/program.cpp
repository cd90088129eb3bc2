// Placeholder until the program shell lands.
#include "shell/program.h"

namespace tb {
int run_program(Program&) { return 0; }
}  // namespace tb
