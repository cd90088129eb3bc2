#pragma once
// The line editor for every typed field. The field's screen cells are its only
// buffer; the result is read back from them.
#include "platform/cp437/cp437.h"
#include "platform/platform.h"

namespace tb {

// What can be typed into a field: the digits, or the full text class (every
// character from 32 to 126 and the umlauts, sharp s and a few symbols).
enum class CharClass { kDigits, kText };

// A field: the cells first to last of one screen row, the colours it is
// edited in and what can be typed into it.
struct EditField {
  int row = 1;
  int first = 1;  // column of the first cell
  int last = 1;   // column of the last cell
  int fg = 7;     // text colour, 0 to 31
  int bg = 0;     // background colour, 0 to 7
  CharClass chars = CharClass::kText;
};

// The field is on the platform's screen, the keys come from its keyboard.
// text: in, the text to show ("" keeps what stands in the field); out, the
// field's content without trailing blanks. exit_keys: in, the key list that
// ends the input ("" means Enter); out, the key that ended it. start: where
// the cursor stands when editing begins, 1 for the first cell.
void line_editor(Platform& plat, const EditField& field, Bytes& text, Bytes& exit_keys, int start);

}  // namespace tb
