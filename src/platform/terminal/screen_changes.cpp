/*
 * Compares each row with the copy of what was last given and updates that copy in the same pass,
 * so a caller must draw every change returned: the next call will not report it again.
 */
#include "platform/terminal/screen_changes.h"

#include <algorithm>

namespace tb {

std::optional<ColumnSpan> changed_columns(std::span<const uint16_t, kCols> now,
                                          std::span<const uint16_t, kCols> was) {
  int first = 0;
  while (first < kCols && now[first] == was[first]) ++first;
  if (first == kCols) return std::nullopt;
  // Needs no lower bound: column first differs, so the search stops there at the latest.
  int last = kCols - 1;
  while (now[last] == was[last]) --last;
  return ColumnSpan{first, last};
}

std::vector<RowChange> take_changes(ShownScreen& shown, const Screen& now) {
  std::vector<RowChange> changes;
  for (int r = 0; r < kRows; ++r) {
    const size_t at = static_cast<size_t>(r) * kCols;
    std::span<const uint16_t, kCols> row(&now.cells[at], kCols);
    std::span<uint16_t, kCols> was(&shown.cells[at], kCols);
    std::optional<ColumnSpan> span =
        shown.valid ? changed_columns(row, was) : ColumnSpan{0, kCols - 1};
    if (!span) continue;
    std::copy(row.begin() + span->first, row.begin() + span->last + 1, was.begin() + span->first);
    changes.push_back({r, *span});
  }
  shown.valid = true;
  return changes;
}

}  // namespace tb
