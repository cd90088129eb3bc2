#pragma once
// The two small dialogs of the booking editor: the key help window and the
// leave prompt, the only way out of the editor.
#include "state/program.h"

namespace tb {

// Lists the editor's keys in a window until Esc; the screen is then restored.
void key_help_window(Console& con, const Palette& pal);

// Offers to go back to booking (Esc) or to save ("S" or "s"). Returns true
// when the month was saved, false when the user went back to booking.
bool leave_prompt(Program& p);

}  // namespace tb
