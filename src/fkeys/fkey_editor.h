#pragma once
// The editor of the nine function-key texts inside the open function-key
// window, and how a text is cut for the window and the panel.
#include "state/program.h"

namespace tb {

// Screen row of text 1 in the window (text n on row n + 5) and the columns of
// its 20-character field.
constexpr int kFkeyFirstRow = 6;
constexpr int kFkeyTextFirstCol = 52;
constexpr int kFkeyTextLastCol = 71;
constexpr int kFkeyTextWidth = kFkeyTextLastCol - kFkeyTextFirstCol + 1;

// A text as the window and the panel show it: a text from a hand-written key
// file may be longer than its 20 cells and is cut there.
Bytes fkey_text_shown(const Bytes& text);

// Removes the three choices, then edits texts 1 to 9 in turn (Enter ends
// each); every edited text replaces its table entry at once.
void edit_fkey_texts(Console& con, const Palette& pal, FunctionKeyTexts& texts);

}  // namespace tb
