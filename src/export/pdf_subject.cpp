/*
 * Finds the last subject key in the raw bytes of a PDF and decodes the string after it in two
 * steps: first the literal or hexadecimal notation is undone to plain bytes, then those bytes are
 * turned into UTF-8. Nothing else of the PDF is parsed. The caller's subject is written only when
 * the string was read to its closing mark.
 */
#include "export/pdf_subject.h"

#include <cstdint>

#include "platform/cp437/utf8.h"

namespace tb {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes of a literal string "(...)" from just after its "(".
bool literal_bytes(std::string_view s, std::string& out) {
  // The opening parenthesis already taken counts as 1. Balanced inner pairs belong to the text, so
  // "a(b)c)" gives a(b)c and ends at the last one.
  int depth = 1;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\\') {
      if (++i >= s.size()) return false;
      const char e = s[i];
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case '\r':
          // A backslash before a line end joins the two lines; CR LF counts as one line end, so
          // both bytes are skipped.
          if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
          break;
        case '\n':
          break;
        default:
          if (e >= '0' && e <= '7') {
            int v = 0;
            size_t n = 0;
            // Up to three octal digits: \101 gives 65, the letter A.
            for (; n < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++n, ++i)
              v = v * 8 + (s[i] - '0');
            // The digit loop stops one past the last digit, and the outer loop steps on again.
            --i;
            out += static_cast<char>(v & 0xff);
          } else {
            out += e;
          }
      }
    } else if (c == '(') {
      ++depth;
      out += c;
    } else if (c == ')') {
      if (--depth == 0) return true;
      out += c;
    } else {
      out += c;
    }
  }
  return false;
}

// The bytes of a hexadecimal string "<...>" from just after its "<".
bool hex_bytes(std::string_view s, std::string& out) {
  int high = -1;
  for (char c : s) {
    if (c == '>') {
      // An odd last digit is taken as the high half with 0 after it: "414>" gives the bytes 0x41
      // and 0x40.
      if (high >= 0) out += static_cast<char>(high << 4);
      return true;
    }
    const int d = hex_digit(c);
    if (d < 0) {
      if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
      return false;
    }
    if (high < 0) {
      high = d;
    } else {
      out += static_cast<char>((high << 4) | d);
      high = -1;
    }
  }
  return false;
}

std::string text_of(const std::string& bytes) {
  std::string out;
  if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xfe &&
      static_cast<uint8_t>(bytes[1]) == 0xff) {
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      uint32_t c = (static_cast<uint8_t>(bytes[i]) << 8) | static_cast<uint8_t>(bytes[i + 1]);
      // Joins a surrogate pair: d83d de00 gives 0x10000 + (0x3d << 10) + 0x200 = 0x1f600. The
      // extra step over the low half comes on top of the loop's own.
      if (c >= 0xd800 && c < 0xdc00 && i + 3 < bytes.size()) {
        const uint32_t low =
            (static_cast<uint8_t>(bytes[i + 2]) << 8) | static_cast<uint8_t>(bytes[i + 3]);
        if (low >= 0xdc00 && low < 0xe000) {
          c = 0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00);
          i += 2;
        }
      }
      append_utf8(out, c);
    }
    return out;
  }
  // PDFDocEncoding agrees with Latin-1 where a name of a month file has letters.
  for (char b : bytes) append_utf8(out, static_cast<uint8_t>(b));
  return out;
}

}  // namespace

bool pdf_subject(std::string_view pdf, std::string& subject) {
  // The last one: a later update of the file replaces the earlier.
  const size_t key = pdf.rfind("/Subject");
  if (key == std::string_view::npos) return false;
  std::string_view rest = pdf.substr(key + 8);
  while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\n' || rest[0] == '\r'))
    rest.remove_prefix(1);
  if (rest.empty()) return false;
  std::string bytes;
  const bool read = rest[0] == '('   ? literal_bytes(rest.substr(1), bytes)
                    : rest[0] == '<' ? hex_bytes(rest.substr(1), bytes)
                                     : false;
  if (!read) return false;
  subject = text_of(bytes);
  return true;
}

}  // namespace tb
