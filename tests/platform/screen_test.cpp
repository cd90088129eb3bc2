/*
 * Exercises a text screen of 25 rows and 80 columns held in memory, with its cursor and current
 * colour. The tests that write, clear or break lines set colour and cursor first, then read cells
 * and cursor back, counting rows and columns from 1. Scrolling is detected through marks put into
 * column 1 beforehand. Arguments out of range must raise an error and leave cursor and colour as
 * they were.
 */
#include "platform/terminal/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "harness.h"
#include "platform/error.h"

namespace tb {
namespace {

// Row 1 gets 'A', row 2 'B' and so on to 'Y' in row 25, so a single read in column 1 tells how far
// the screen has scrolled.
void mark_rows(Screen& s) {
  for (int r = 1; r <= kRows; ++r) put_cell(s, r, 1, make_cell(static_cast<uint8_t>('@' + r), 7));
}

TEST(Screen, StartsBlankLightGreyOnBlack) {
  Screen s;
  for (uint16_t cell : s.cells) ASSERT_EQ(cell, make_cell(' ', 7));
  EXPECT_FALSE(s.cursor_visible);
}

TEST(Screen, TextAttribute) {
  // A foreground above 15 adds 128 to the attribute: 31 is 16 + 15, which gives 128 + 15 = 143.
  EXPECT_EQ(text_attr(31, 0), 143);
  EXPECT_EQ(text_attr(15, 1), 31);
  EXPECT_EQ(text_attr(0, 7), 112);
  EXPECT_EQ(text_attr(7, 9), 23);  // backgrounds count modulo 8
}

TEST(Screen, WriteTextWrapsToTheNextRow) {
  Screen s;
  set_text_colour(s, 14, 1);
  set_cursor(s, 3, 78, false);
  // Columns 78 to 80 take ABC, D and E go to row 4, and the cursor is left after the E in column
  // 3.
  write_text(s, "ABCDE");
  EXPECT_EQ(test::screen_text(s, 3, 78, 3), "ABC");
  EXPECT_EQ(test::screen_text(s, 4, 1, 2), "DE");
  EXPECT_EQ(cell_attr(get_cell(s, 4, 2)), text_attr(14, 1));
  EXPECT_EQ(s.row, 4);
  EXPECT_EQ(s.col, 3);
}

TEST(Screen, EndingInTheLastCellDoesNotScroll) {
  Screen s;
  mark_rows(s);
  set_cursor(s, 25, 71, false);
  // Ten characters from column 71 fill the row exactly up to column 80.
  write_text(s, "0123456789");
  EXPECT_EQ(read_char(s, 1, 1), 'A');
  EXPECT_EQ(test::screen_text(s, 25, 71, 10), "0123456789");
  // Only the next character scrolls.
  write_text(s, "x");
  EXPECT_EQ(read_char(s, 1, 1), 'B');
  EXPECT_EQ(test::screen_text(s, 24, 71, 10), "0123456789");
  EXPECT_EQ(read_char(s, 25, 1), 'x');
  EXPECT_EQ(s.row, 25);
  EXPECT_EQ(s.col, 2);
}

TEST(Screen, NewLine) {
  Screen s;
  mark_rows(s);
  set_cursor(s, 10, 40, false);
  new_line(s);
  EXPECT_EQ(s.row, 11);
  EXPECT_EQ(s.col, 1);
  EXPECT_EQ(read_char(s, 1, 1), 'A');

  set_text_colour(s, 2, 4);
  set_cursor(s, 25, 40, false);
  new_line(s);
  EXPECT_EQ(s.row, 25);
  EXPECT_EQ(s.col, 1);
  EXPECT_EQ(read_char(s, 1, 1), 'B');
  EXPECT_EQ(read_char(s, 24, 1), '@' + 25);
  // The row that comes in at the bottom is blank in the colour set just before, not in the
  // starting colour.
  for (int c = 1; c <= kCols; ++c) EXPECT_EQ(get_cell(s, 25, c), make_cell(' ', text_attr(2, 4)));
}

TEST(Screen, ClearScreenUsesTheCurrentColour) {
  Screen s;
  set_text_colour(s, 7, 1);
  set_cursor(s, 9, 9, false);
  clear_screen(s);
  for (uint16_t cell : s.cells) ASSERT_EQ(cell, make_cell(' ', 0x17));
  EXPECT_EQ(s.row, 1);
  EXPECT_EQ(s.col, 1);
}

TEST(Screen, OutOfRangeIsError5) {
  Screen s;
  std::pair<const char*, std::function<void()>> cases[] = {
      {"cursor row 0", [&] { set_cursor(s, 0, 1, false); }},
      {"cursor row 26", [&] { set_cursor(s, 26, 1, false); }},
      {"cursor column 0", [&] { set_cursor(s, 1, 0, false); }},
      {"cursor column 81", [&] { set_cursor(s, 1, 81, false); }},
      {"get_cell", [&] { get_cell(s, 26, 80); }},
      {"put_cell", [&] { put_cell(s, 1, 81, 0); }},
      {"read_char", [&] { read_char(s, 0, 0); }},
      {"foreground 32", [&] { set_text_colour(s, 32, 0); }},
      {"foreground -1", [&] { set_text_colour(s, -1, 0); }},
      {"background 16", [&] { set_text_colour(s, 7, 16); }},
      {"background -1", [&] { set_text_colour(s, 7, -1); }},
  };
  for (auto& [name, op] : cases) {
    try {
      op();
      ADD_FAILURE() << name << " accepted";
    } catch (const SystemError& e) {
      EXPECT_EQ(e.number, kIllegalFunctionCall) << name;
    }
  }
  // Still the starting values, so a refused call has stored neither its row nor its foreground.
  EXPECT_EQ(s.row, 1);
  EXPECT_EQ(s.fg, 7);
}

}  // namespace
}  // namespace tb
