#pragma once
// Turns what the terminal's key reader delivered (a curses key code or a typed
// character) into the program's key string. Kept apart from the terminal so the
// mapping can be checked without one; callers pass the plain integers.
#include <span>

#include "platform/cp437.h"

namespace tb {

// is_key_code: the reader reported a function-key code (KEY_UP, KEY_F(1), ...);
// otherwise code is a Unicode character. Returns the key string, or "" for a
// key the program has no use for (it is then dropped).
Bytes decode_key(bool is_key_code, int code);

// Escape sequences that terminal descriptions often leave out or give to keys
// of their own: the keypad in application mode (ESC O p for keypad 0, ...,
// ESC O k for keypad +) and the Home/End/F-key forms of other terminals (tmux,
// rxvt, the Linux console). The terminal registers entry i under the key code
// kExtraKeyCodeBase + i, which decode_key turns into the entry's key string.
constexpr int kExtraKeyCodeBase = 0x1000;

struct ExtraKeySequence {
  const char* sequence;
  Bytes key;
};
std::span<const ExtraKeySequence> extra_key_sequences();

}  // namespace tb
