#pragma once
// The line editor for every typed field. The field's screen cells are its only
// buffer; the result is read back from them.
#include "platform/cp437.h"
#include "platform/platform.h"

namespace tb {

constexpr int kClassText = 1;    // full text class
constexpr int kClassDigits = 0;  // any other value: digits only

// The field is on the platform's screen, the keys come from its keyboard.
// text: in, the text to show ("" keeps what stands in the field); out, the
// field's content without trailing blanks. exit_keys: in, the key list that
// ends the input ("" means Enter); out, the key that ended it.
void line_editor(Platform& plat, int row, int first, int last, Bytes& text, int fg, int bg,
                 Bytes& exit_keys, int char_class, int start_pos);

}  // namespace tb
