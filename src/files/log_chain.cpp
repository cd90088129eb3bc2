/*
 * Builds and verifies the hash chain of the change log. chained_lines appends the values
 * chain_value computes, and ChainCheck::line splits each line and recomputes its value from the
 * state kept so far, so it needs every line once, in file order.
 */
#include "files/log_chain.h"

namespace tb {
namespace {

constexpr std::string_view kMark = "; Kette ";
constexpr size_t kDigits = 64;

}  // namespace

ChainedLine split_chained(std::string_view line) {
  // 8 bytes of mark and 64 digits make 72; a shorter line is all text.
  const size_t tail = kMark.size() + kDigits;
  if (line.size() < tail) return {line, {}};
  const std::string_view value = line.substr(line.size() - kDigits);
  if (line.substr(line.size() - tail, kMark.size()) != kMark || !small_hex(value))
    return {line, {}};
  return {line.substr(0, line.size() - tail), value};
}

std::string chain_value(std::string_view before, std::string_view text) {
  Sha256 h;
  h.update(before);
  h.update(text);
  return hex(h.digest());
}

std::string chained_lines(std::string_view before, std::string_view lines) {
  std::string out;
  std::string value(before);
  while (!lines.empty()) {
    // A last line without "\n" is taken whole and gets one.
    const size_t end = lines.find('\n');
    const std::string_view text = lines.substr(0, end);
    value = chain_value(value, text);
    out.append(text).append(kMark).append(value).append("\n");
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
  }
  return out;
}

ChainedLine ChainCheck::line(std::string_view text, std::string_view line_end) {
  ++lines_;
  const ChainedLine c = split_chained(text);
  if (value_.empty() && c.value.empty()) {
    before_chain_.update(text);
    before_chain_.update(line_end);
    return c;
  }
  if (value_.empty()) value_ = hex(before_chain_.digest());
  if (!c.value.empty()) ++chained_;
  std::string expected = chain_value(value_, c.text);
  if (first_break_ == 0 && (c.value.empty() || c.value != expected)) first_break_ = lines_;
  // After a break the chain goes on from the value the line carries, so
  // that one bad line is named, not every line after it.
  if (c.value.empty())
    value_ = std::move(expected);
  else
    value_.assign(c.value);
  return c;
}

}  // namespace tb
