#pragma once
// UTF-8 decoding for everything that reads UTF-8: typed characters, text
// from outside, host file names, the tests' key scripts. Byte by byte, so the
// bytes of one character may come in separate reads. Only well-formed
// characters come out: the shortest form, no half of a UTF-16 pair, nothing
// past U+10FFFF.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tb {

// The character begun so far.
struct Utf8Decoder {
  char32_t partial = 0;  // its bits so far
  int missing = 0;       // its bytes still to come
  int length = 0;        // its length in bytes
};

enum class Utf8Step {
  kChar,     // the byte completed a character
  kMore,     // a character is begun and waits for its next byte
  kInvalid,  // the byte begins no character, or completed a form that is none
  kBroken,   // the byte cannot go on the begun character, which is dropped;
             // the byte itself is not taken and counts on its own
};

// Takes the next byte; on kChar, ch is the character.
Utf8Step decode_utf8(Utf8Decoder& d, uint8_t byte, char32_t& ch);

// What next_utf8 gives for bytes that are no UTF-8: no character at all.
constexpr char32_t kNotUtf8 = 0x110000;

// The character that begins at s[i]; i moves past its bytes. For bytes that
// are no UTF-8 it gives kNotUtf8, and i moves past those that belong to the
// bad form (at least one).
char32_t next_utf8(std::string_view s, size_t& i);

// The number of characters in s, each bad form counted as one.
size_t utf8_length(std::string_view s);

// Appends the UTF-8 form of the character u (at most U+10FFFF).
void append_utf8(std::string& out, char32_t u);

}  // namespace tb
