#pragma once
// Every text inside the program is a byte string in code page 437, as on the
// screen, in the files and on the printer. Only the terminal converts to UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

namespace tb {

using Bytes = std::string;  // code page 437 bytes

// Unicode character shown for a code page 437 byte (0 shows as a blank).
char32_t cp437_to_unicode(uint8_t c);
// Code page 437 byte of a Unicode character, -1 when it has none.
// Below 128 the byte is the character itself (control codes stay control codes).
int unicode_to_cp437(char32_t u);

// A UTF-8 literal as code page 437 bytes; aborts on a character that code page
// 437 does not have, so no such character can slip into a screen text.
Bytes cp(std::string_view utf8);
// The same for text from outside: false (out incomplete) when the bytes are
// no UTF-8 or a character has no code page 437 byte.
bool from_utf8(std::string_view utf8, Bytes& out);

// Code page 437 bytes as UTF-8, each byte shown by its screen glyph
// (bytes below 32 as their symbols, 0 as a blank).
std::string to_utf8(std::string_view bytes);

}  // namespace tb
