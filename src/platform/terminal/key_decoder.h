#pragma once
// Turns what the terminal's key reader delivered (a curses key code or the
// bytes of a typed character) into the program's key string. Kept apart from
// the terminal so the mapping can be checked without one; callers pass the
// plain integers.
#include <span>

#include "platform/cp437/cp437.h"
#include "platform/cp437/utf8.h"

namespace tb {

// is_key_code: the reader reported a function-key code (KEY_UP, KEY_F(1), ...);
// otherwise code is a Unicode character. Returns the key string, or "" for a
// key the program has no use for (it is then dropped). A typed character whose
// code page 437 byte is a control code (a pasted arrow would be Esc, a pasted
// note Enter) is dropped: only the real keys give those codes.
Bytes decode_key(bool is_key_code, int code);

// A typed character arrives as the bytes of its UTF-8 form, and over a slow
// line or ssh they may come in separate reads; the begun character waits here
// for the rest of its bytes.
struct KeyInput {
  Utf8Decoder character;
};

// Takes the next thing the reader delivered: a curses key code, or one byte
// (0 to 255). Returns the key string once a key is complete, "" while a
// character is still begun or for input of no use. A byte that cannot go on
// the begun character drops it and counts on its own.
Bytes decode_input(KeyInput& in, bool is_key_code, int code);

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
