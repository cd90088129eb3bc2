#include "platform/cp437/utf8.h"

namespace tb {

Utf8Step decode_utf8(Utf8Decoder& d, uint8_t byte, char32_t& ch) {
  if (d.missing > 0) {
    if ((byte & 0xC0) != 0x80) {
      d = {};
      return Utf8Step::kBroken;
    }
    d.partial = (d.partial << 6) | (byte & 0x3F);
    if (--d.missing > 0) return Utf8Step::kMore;
    // A longer form than the shortest (E0 80 8D for 13) must not turn into a
    // control code, nor a UTF-16 half or a value past Unicode into anything.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    const char32_t u = d.partial;
    const bool valid = u >= kLeast[d.length] && u <= 0x10FFFF && (u < 0xD800 || u > 0xDFFF);
    d = {};
    if (!valid) return Utf8Step::kInvalid;
    ch = u;
    return Utf8Step::kChar;
  }
  if (byte < 0x80) {
    ch = byte;
    return Utf8Step::kChar;
  }
  // C0 and C1 could only begin a longer form of an ASCII character.
  const int tail = byte >= 0xF8 ? -1 : byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC2 ? 1 : -1;
  if (tail < 0) return Utf8Step::kInvalid;
  d = {static_cast<char32_t>(byte & (0x3F >> tail)), tail, tail + 1};
  return Utf8Step::kMore;
}

char32_t next_utf8(std::string_view s, size_t& i) {
  Utf8Decoder d;
  while (i < s.size()) {
    char32_t ch = 0;
    switch (decode_utf8(d, static_cast<uint8_t>(s[i]), ch)) {
      case Utf8Step::kChar:
        ++i;
        return ch;
      case Utf8Step::kMore:
        ++i;
        break;
      case Utf8Step::kInvalid:
        ++i;
        return kNotUtf8;
      case Utf8Step::kBroken:
        return kNotUtf8;  // the byte begins what comes next
    }
  }
  return kNotUtf8;  // cut off in the middle of a character
}

size_t utf8_length(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) next_utf8(s, i);
  return n;
}

void append_utf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

}  // namespace tb
