#pragma once
// Which cells a terminal must be given again: per row, the span from the
// first to the last cell that differs from what it was given last. Apart
// from the terminal, so it can be checked without one.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/terminal/screen.h"

namespace tb {

// Columns first to last of a row, counted from 0.
struct ColumnSpan {
  int first = 0;
  int last = 0;
  bool operator==(const ColumnSpan&) const = default;
};

// The span of one row from its first to its last changed cell; none when the
// row is as it was.
std::optional<ColumnSpan> changed_columns(std::span<const uint16_t, kCols> now,
                                          std::span<const uint16_t, kCols> was);

// What the terminal was last given.
struct ShownScreen {
  std::array<uint16_t, kCells> cells{};
  bool valid = false;  // false: nothing is known, the next presentation gives every cell
};

struct RowChange {
  int row = 0;  // counted from 0
  ColumnSpan columns;
  bool operator==(const RowChange&) const = default;
};

// The changes from what was shown to the screen now, rows in order (every row
// whole while nothing is known); the shown cells become those of the screen.
std::vector<RowChange> take_changes(ShownScreen& shown, const Screen& now);

}  // namespace tb
