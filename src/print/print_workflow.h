#pragma once
// Main-menu choice "3 = Tarumbello ausdrucken": the cash statement of a month
// chosen from its file, printed on the printer destination.
#include "state/program.h"

namespace tb {

// Returns to the restart loop when the printout is done or the selection
// cancelled.
void print_workflow(Program& p);

}  // namespace tb
