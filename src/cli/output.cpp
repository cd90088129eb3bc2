/*
 * Writes text to a string or a file descriptor, making control characters visible first when asked
 * to. A string receives the text at once; a descriptor gets it from a buffer that is flushed when
 * the text held ends a line or reaches 64 KiB.
 */
#include "cli/output.h"

#include <cstdint>

#include "platform/cp437/utf8.h"
#include "platform/write_all.h"

namespace tb::cli {

namespace {
constexpr size_t kHoldAtMost = size_t{64} * 1024;
}  // namespace

std::string shown(std::string_view text, bool keep_line_ends) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t at = i;
    const char32_t c = next_utf8(text, i);
    const bool control = c == kNotUtf8 || c < 0x20 || (c >= 0x7f && c < 0xa0);
    if (!control || (keep_line_ends && c == '\n')) {
      out.append(text.substr(at, i - at));
      continue;
    }
    // Escapes each byte of the character: U+0085 is stored as c2 85 and comes out as \xc2\x85.
    for (size_t k = at; k < i; ++k) {
      const auto b = static_cast<uint8_t>(text[k]);
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

Output& Output::operator<<(std::string_view text) {
  if (controls_ == Controls::kShown) {
    const std::string visible = shown(text, true);
    return write(visible);
  }
  return write(text);
}

Output& Output::write(std::string_view text) {
  if (sink_) {
    sink_->append(text);
    return *this;
  }
  held_.append(text);
  if (held_.size() >= kHoldAtMost || (!held_.empty() && held_.back() == '\n')) flush();
  return *this;
}

void Output::flush() {
  // After one failed write nothing more is sent, and the text held is dropped.
  if (ok_ && write_all(fd_, held_) != 0) ok_ = false;
  held_.clear();
}

}  // namespace tb::cli
