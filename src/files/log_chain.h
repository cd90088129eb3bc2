#pragma once
// The chain of the change log: every line the program appends ends in
// "; Kette " and 64 hexadecimal digits, the SHA-256 over the chain value of
// the line before (as its 64 digits) and the line's own text before that
// ending. The first chained line starts from the SHA-256 of all bytes before
// it (lines of an older version without chain values, or none), so changing,
// removing, inserting or reordering any line breaks every value after it.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/sha256.h"

namespace tb {

// A line of the log taken apart: its text and, where it has one, its value.
struct ChainedLine {
  std::string_view text;
  std::string_view value;  // empty: no chain value
};
ChainedLine split_chained(std::string_view line);

// The value of a line with text after the value before.
std::string chain_value(std::string_view before, std::string_view text);

// Lines ("\n" after each) with their chain values, the first after before.
std::string chained_lines(std::string_view before, std::string_view lines);

// Follows the chain over the lines of a log as they are read: each line
// with the line end it had ("" for a last line cut off), given back taken
// apart as split_chained takes it.
class ChainCheck {
 public:
  ChainedLine line(std::string_view text, std::string_view line_end);
  // 0 while the chain holds, else the number of the first line (from 1)
  // where it breaks: a value that is not the one its text and the value
  // before give, or a line without one after the chain has begun.
  size_t first_break() const { return first_break_; }
  size_t lines() const { return lines_; }
  size_t chained() const { return chained_; }
  // The value of the last line, "" before the first chained line.
  const std::string& value() const { return value_; }

 private:
  Sha256 before_chain_;  // the bytes before the first chained line
  std::string value_;
  size_t lines_ = 0;
  size_t chained_ = 0;
  size_t first_break_ = 0;
};

}  // namespace tb
