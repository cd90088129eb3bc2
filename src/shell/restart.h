#pragma once
// The restart sequence: run at start and after every workflow, it clears the
// month, reads the settings (or asks for them) and the standard key texts,
// sets the palette and leaves the title banner on the screen for the menu.
#include "state/program.h"

namespace tb {

void restart_sequence(Program& p);

}  // namespace tb
