#pragma once
// The line editor for every typed field. The field's screen cells are its only
// buffer; the result is read back from them.
#include "platform/cp437.h"
#include "platform/platform.h"

namespace tb {

// What can be typed into a field: the digits, or the full text class (every
// character from 32 to 126 and the umlauts, sharp s and a few symbols).
enum class CharClass { kDigits, kText };

// The field is on the platform's screen, the keys come from its keyboard.
// text: in, the text to show ("" keeps what stands in the field); out, the
// field's content without trailing blanks. exit_keys: in, the key list that
// ends the input ("" means Enter); out, the key that ended it.
void line_editor(Platform& plat, int row, int first, int last, Bytes& text, int fg, int bg,
                 Bytes& exit_keys, CharClass char_class, int start_pos);

}  // namespace tb
