/*
 * Checks text output and key waiting on a headless screen with a scripted keyboard. The fixture
 * gives each of its tests a fresh Program; a test opens a window where it needs one, prints
 * through p and reads the cells back from p.scr. Positions count from 1, on the screen and inside
 * a window alike, where row 1 is the row below the upper frame line. Key scripts are queued with
 * plat.type before wait_key is called, because the wait draws its keys from that queue.
 */
#include "window/text.h"

#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "platform/error.h"
#include "platform/terminal/keys.h"
#include "state/program.h"
#include "support/headless.h"
#include "window/window.h"

namespace tb {
namespace {

// First and last column of the non-blank text on a row, {0, 0} when none.
std::pair<int, int> span_on_row(const Screen& s, int row) {
  int first = 0, last = 0;
  for (int c = 1; c <= kCols; ++c) {
    if (read_char(s, row, c) != ' ') {
      // Columns start at 1, so 0 can stand for no text found yet. Blanks inside the text do not
      // end the span.
      if (!first) first = c;
      last = c;
    }
  }
  return {first, last};
}

class TextTest : public ::testing::Test {
 protected:
  // Must stay above p, which is built from it: members are constructed in the order of their
  // declaration.
  HeadlessPlatform plat;
  Program p{plat};
};

// The free columns are halved: 42..74 is 33 wide, less 16 leaves 17, so the start is 42 + 8.5 =
// 50.5 and becomes 50, while 43..75 gives 51.5 and becomes 52. Rounding every half up, or every
// half down, would fail one of the two.
TEST(CentreColumn, HalvesGoToTheEvenColumn) {
  struct Case {
    int first, last, length, start;
  } cases[] = {
      {42, 74, 16, 50},                                                  // 50.5
      {43, 75, 16, 52},                                                  // 51.5
      {1, 52, 13, 20},                                                   // 20.5
      {1, 52, 11, 22},                                                   // 21.5
      {1, 80, 10, 36},                                                   // same parity: no half
      {5, 14, 4, 8},    {1, 80, 80, 1}, {1, 80, 0, 41}, {1, 80, 79, 2},  // 1.5
  };
  for (const auto& c : cases)
    EXPECT_EQ(centre_column(c.first, c.last, c.length), c.start)
        << c.first << ".." << c.last << " length " << c.length;
}

TEST_F(TextTest, CentredInWindowOverTheWholeWidth) {
  const Bytes title = cp(" Zurück mit Esc ");
  ASSERT_EQ(title.size(), 16u);
  // Moving the 33-column window by one column moves the text by two, from 50 to 52. Window row 2
  // is screen row 5 + 2 = 7.
  for (auto [left, start] : {std::pair{42, 50}, {43, 52}}) {
    open_window(p, {5, left, 6, 33}, {15, 1, 3, 0});
    print_centred_in_window(p, 2, title, 14, 1);
    EXPECT_EQ(test::screen_text(p.scr, 7, start, 16), " Zurück mit Esc ") << left;
    EXPECT_EQ(read_char(p.scr, 7, start - 1), ' ');
    EXPECT_EQ(read_char(p.scr, 7, start + 1), 'Z');
    EXPECT_EQ(read_char(p.scr, 7, start + 14), 'c');
    // The trailing blank belongs to the text and has its colour; the next cell still has the
    // window's.
    EXPECT_EQ(cell_attr(get_cell(p.scr, 7, start + 15)), text_attr(14, 1));
    EXPECT_EQ(cell_attr(get_cell(p.scr, 7, start + 16)), cell_attribute(15, 1));
    close_window(p);
  }
}

TEST_F(TextTest, CentredBetweenColumns) {
  print_centred(p, 3, 1, 52, cp("ABCDEFGHIJKLM"), 7, 0);
  EXPECT_EQ(span_on_row(p.scr, 3), std::pair(20, 32));
  print_centred(p, 4, 1, 52, cp("ABCDEFGHIJK"), 7, 0);
  EXPECT_EQ(span_on_row(p.scr, 4), std::pair(22, 32));
}

TEST_F(TextTest, BorderTextPositions) {
  // Window at (5, 20), 8 rows, 40 columns; a 10-character text.
  struct Case {
    // Positions 1 to 3 are left, centre and right on the top line, 4 to 6 the same on the bottom
    // line. With the window in columns 20..59 the starts are 20 + 2 = 22, 20 + (40 - 10) / 2 = 35
    // and 58 - 10 = 48.
    int position, row, start;
  } cases[] = {{1, 5, 22}, {2, 5, 35}, {3, 5, 48}, {4, 12, 22}, {5, 12, 35}, {6, 12, 48}};
  for (const auto& k : cases) {
    open_window(p, {5, 20, 8, 40}, {15, 1, 3, 0});
    border_text(p, k.position, cp("0123456789"), 14, 4);
    EXPECT_EQ(test::screen_text(p.scr, k.row, k.start, 10), "0123456789") << k.position;
    EXPECT_EQ(cell_attr(get_cell(p.scr, k.row, k.start)), text_attr(14, 4));
    int other = k.row == 5 ? 12 : 5;
    EXPECT_EQ(span_on_row(p.scr, other), std::pair(20, 59)) << "opposite frame line untouched";
    EXPECT_FALSE(p.scr.cursor_visible);
    close_window(p);
  }
}

TEST_F(TextTest, BorderTextRightAlignedLeavesOneFrameCell) {
  open_window(p, {5, 20, 8, 40}, {15, 1, 3, 0});
  uint16_t frame = get_cell(p.scr, 5, 58);
  border_text(p, 3, cp("0123456789"), 14, 4);
  EXPECT_EQ(read_char(p.scr, 5, 47), 223);
  EXPECT_EQ(read_char(p.scr, 5, 48), '0');
  EXPECT_EQ(read_char(p.scr, 5, 57), '9');
  EXPECT_EQ(get_cell(p.scr, 5, 58), frame);
  EXPECT_EQ(read_char(p.scr, 5, 59), 219);  // the corner
}

TEST_F(TextTest, BorderTextOtherPositionsWriteNothing) {
  open_window(p, {5, 20, 8, 40}, {15, 1, 3, 0});
  auto before = p.scr.cells;
  // The neighbours of the valid range 1..6 and a negative number are ignored without an error.
  for (int position : {0, 7, -1}) border_text(p, position, cp("XYZ"), 14, 4);
  EXPECT_EQ(p.scr.cells, before);
}

TEST_F(TextTest, PrintAtSetsColourHidesCursorAndStaysBehindText) {
  set_cursor(p.scr, 1, 1, true);
  print_at(p, 10, 5, cp("Hallo"), 31, 2);
  EXPECT_EQ(test::screen_text(p.scr, 10, 5, 5), "Hallo");
  EXPECT_EQ(cell_attr(get_cell(p.scr, 10, 9)), text_attr(31, 2));
  EXPECT_EQ(get_cell(p.scr, 10, 10), make_cell(' ', 7));
  EXPECT_EQ(p.scr.fg, 31);
  EXPECT_EQ(p.scr.bg, 2);
  EXPECT_FALSE(p.scr.cursor_visible);
  EXPECT_EQ(p.scr.row, 10);
  EXPECT_EQ(p.scr.col, 10);
}

TEST_F(TextTest, PrintAtTheLastCellDoesNotScroll) {
  print_at(p, 1, 1, cp("oben"), 7, 0);
  // The text ends exactly in column 80 of row 25. A scroll after it would push row 1 off the
  // screen and lift this text to row 24.
  print_at(p, 25, 77, cp("ende"), 7, 0);
  EXPECT_EQ(test::screen_text(p.scr, 25, 77, 4), "ende");
  EXPECT_EQ(test::screen_text(p.scr, 1, 1, 4), "oben");
}

TEST_F(TextTest, PositionOutsideTheScreenIsError5) {
  for (auto [row, col] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
    // EXPECT_THROW would check only the type; the catch also compares the error number.
    try {
      print_at(p, row, col, cp("x"), 7, 0);
      ADD_FAILURE() << row << "," << col << " accepted";
    } catch (const SystemError& e) {
      EXPECT_EQ(e.number, kIllegalFunctionCall);
    }
  }
}

TEST_F(TextTest, PrintInWindowIsRelativeToTheTopWindow) {
  open_window(p, {3, 4, 10, 30}, {15, 1, 3, 0});
  open_window(p, {8, 40, 6, 20}, {15, 1, 3, 0});
  print_in_window(p, 2, 3, cp("ab"), 14, 1);
  EXPECT_EQ(test::screen_text(p.scr, 10, 43, 2), "ab");
  close_window(p);
  print_in_window(p, 1, 1, cp("cd"), 14, 1);
  EXPECT_EQ(test::screen_text(p.scr, 4, 5, 2), "cd");
}

TEST_F(TextTest, WaitKeyTakesOnlyListedKeys) {
  plat.type("x{Esc}nJ");
  // The result is the 1-based place in the list: x and Esc are taken and dropped, then n matches
  // as the fourth character.
  EXPECT_EQ(wait_key(p, "JjNn"), 4);
  EXPECT_EQ(plat.keys_taken, 3);  // the J is still waiting
}

TEST_F(TextTest, WaitKeyPositions) {
  struct Case {
    const char* script;
    // Bytes rather than a C string, since the lists with function keys contain zero characters.
    Bytes list;
    int position;
  } cases[] = {
      {"{Esc}", "\x1bsS", 1},
      {"S", "\x1bsS", 3},
      {"{Enter}", "\r", 1},
      {"3", "123\x1b", 3},
      {"{Esc}", "123\x1b", 4},
      {"{F2}", Bytes("A") + key::F(1) + key::F(2), 4},  // the place of its character 0
  };
  for (const auto& c : cases) {
    // Hides the fixture's platform, so each case starts with an empty key queue.
    HeadlessPlatform plat;
    Program p{plat};
    plat.type(c.script);
    EXPECT_EQ(wait_key(p, c.list), c.position) << c.script;
  }
}

TEST_F(TextTest, WaitKeyIgnoresAnExtendedKeyWhoseCodeIsNotListedAfterItsZero) {
  // Up is character 0 and "H": listing "H" alone does not accept it.
  plat.type("{Up}H");
  // The 2 comes from the typed H, and Up counts as one key taken although it is two characters
  // long.
  EXPECT_EQ(wait_key(p, "JH"), 2);
  EXPECT_EQ(plat.keys_taken, 2);
}

TEST_F(TextTest, WaitKeyLeavesTheCursorAlone) {
  set_cursor(p.scr, 7, 7, true);
  plat.type("1");
  wait_key(p, "1234");
  EXPECT_TRUE(p.scr.cursor_visible);
  EXPECT_EQ(p.scr.row, 7);
}

// A keyboard that is idle for a while before each key.
struct IdleKeyboard : HeadlessPlatform {
  // Counts polls and is never reset, so every fourth poll reaches the real queue: x arrives at
  // poll 4, j at poll 8.
  int idle = 0;
  Bytes take_key() override {
    if (++idle % 4 != 0) return "";
    return HeadlessPlatform::take_key();
  }
};

TEST(WaitKey, EmptyPollsAreNotKeys) {
  IdleKeyboard plat;
  Program p{plat};
  plat.type("xj");
  // An empty string is found at the start of any list, so a plain search would wrongly report J at
  // position 1 on the first idle poll.
  EXPECT_EQ(wait_key(p, "JjNn"), 2);
  EXPECT_EQ(plat.keys_taken, 2);
}

}  // namespace
}  // namespace tb
