#pragma once
// The function-key panel of the booking screen and the function-key window
// with its editor of the nine texts and the key file choices.
#include "state/program.h"

namespace tb {

// The nine texts in the panel, rows 18 to 20, columns 4, 29, 54.
void draw_fkey_panel(Console& con, const Palette& pal, const FunctionKeyTexts& texts);
// Opens the function-key window (F10 in a booking text); returns with the
// booking screen restored and the panel showing the current texts.
void function_key_window(Program& p);

}  // namespace tb
