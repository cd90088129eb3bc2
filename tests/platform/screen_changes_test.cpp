/*
 * Compares the cells a terminal was last given with those the screen holds now, first for one row,
 * then for a whole screen. The row test lays changed cells over a blank row and expects one span
 * from the first difference to the last, or none. The screen test keeps the same two objects
 * through several rounds, because take_changes also brings the shown copy up to date and the next
 * round builds on that.
 */
#include "platform/terminal/screen_changes.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

namespace tb {
namespace {

using Row = std::array<uint16_t, kCols>;

Row row_of(uint16_t cell) {
  Row r;
  r.fill(cell);
  return r;
}

TEST(ScreenChanges, ChangedColumnsOfARow) {
  const uint16_t blank = make_cell(' ', 7);
  const uint16_t x = make_cell('x', 7);
  // Same character as blank but attribute 0x17 instead of 7, so comparing characters alone would
  // miss the change.
  const uint16_t blank_in_blue = make_cell(' ', 0x17);
  const struct {
    const char* name;
    std::vector<std::pair<int, uint16_t>> changed;  // column, cell
    std::optional<ColumnSpan> span;
  } cases[] = {
      {"nothing", {}, std::nullopt},
      {"the same cell written again", {{5, blank}}, std::nullopt},
      {"one cell", {{5, x}}, ColumnSpan{5, 5}},
      {"the first cell", {{0, x}}, ColumnSpan{0, 0}},
      {"the last cell", {{79, x}}, ColumnSpan{79, 79}},
      {"two cells: the span between them", {{10, x}, {20, x}}, ColumnSpan{10, 20}},
      {"the whole row", {{0, x}, {79, x}}, ColumnSpan{0, 79}},
      {"only the colour", {{40, blank_in_blue}}, ColumnSpan{40, 40}},
  };
  const Row was = row_of(blank);
  for (const auto& c : cases) {
    Row now = was;
    for (auto [col, cell] : c.changed) now[col] = cell;
    EXPECT_EQ(changed_columns(now, was), c.span) << c.name;
  }
}

TEST(ScreenChanges, FirstEverythingThenOnlyWhatChanged) {
  Screen screen;
  ShownScreen shown;
  std::vector<RowChange> changes = take_changes(shown, screen);
  ASSERT_EQ(changes.size(), static_cast<size_t>(kRows));
  for (int r = 0; r < kRows; ++r) EXPECT_EQ(changes[r], (RowChange{r, {0, kCols - 1}}));
  EXPECT_EQ(shown.cells, screen.cells);

  EXPECT_TRUE(take_changes(shown, screen).empty());

  // put_cell counts rows and columns from 1, the changes count from 0: row 3 with columns 10 and
  // 12 comes back as row 2, span 9 to 11, with the untouched column between them included.
  put_cell(screen, 3, 10, make_cell('a', 0x1F));
  put_cell(screen, 3, 12, make_cell('b', 0x1F));
  put_cell(screen, 25, 80, make_cell('c', 0x1F));
  EXPECT_EQ(take_changes(shown, screen), (std::vector<RowChange>{{2, {9, 11}}, {24, {79, 79}}}));
  EXPECT_EQ(shown.cells, screen.cells);
  EXPECT_TRUE(take_changes(shown, screen).empty());

  // A cell written back to what it was before is still a change: the
  // terminal was given the other one.
  put_cell(screen, 3, 10, make_cell(' ', 7));
  EXPECT_EQ(take_changes(shown, screen), (std::vector<RowChange>{{2, {9, 9}}}));

  // Once the terminal's picture is lost (a resize, the notice), all again.
  shown.valid = false;
  EXPECT_EQ(take_changes(shown, screen).size(), static_cast<size_t>(kRows));
}

}  // namespace
}  // namespace tb
