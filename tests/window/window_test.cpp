/*
 * Checks that windows draw exactly the cells they should and that closing them puts the old cells
 * back. Opening copies the area under the window and its shadow into a pool shared by all open
 * windows, and closing writes the top window's copy back, so windows must close in reverse order.
 * The fixture fills the screen with a pattern and keeps a copy of it, against which the tests
 * compare single cells or the whole screen. Boxes are given as top, left, height, width, and looks
 * as foreground, background, frame, style.
 */
#include "window/window.h"

#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "platform/error.h"
#include "state/program.h"
#include "support/headless.h"

namespace tb {
namespace {

// The medium shade character of code page 437, from which shadows are drawn.
constexpr uint8_t kShade = 177;

// A screen where every cell differs from its neighbours in character and
// attribute, so a cell restored from the wrong place shows.
void fill_pattern(Screen& s) {
  // Characters run from 33 to 122, so no pattern cell is blank, a shade or a frame block. Where
  // characters repeat nearby, the attributes differ: (1, 8) and (2, 1) both hold 48, but with
  // attributes 37 and 29.
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c)
      put_cell(s, r, c,
               make_cell(static_cast<uint8_t>(33 + (r * 7 + c) % 90),
                         static_cast<uint8_t>((r * 13 + c * 3) % 256)));
}

class WindowTest : public ::testing::Test {
 protected:
  HeadlessPlatform plat;
  Program p{plat};
  // The screen as SetUp left it; tests compare with it and do not change it.
  std::array<uint16_t, kRows * kCols> before{};

  void SetUp() override {
    fill_pattern(p.scr);
    before = p.scr.cells;
  }
  // Turns a 1-based position into the row-by-row index: (2, 1) is cell 80.
  uint16_t old_cell(int r, int c) const { return before[(r - 1) * kCols + (c - 1)]; }
};

// The attribute is background * 16 + the low four bits of the foreground, plus 128 for a
// foreground of 16 or more: 14 on 4 gives 64 + 14 = 78, and 31 on 0 gives 128 + 15 = 143.
TEST(CellAttribute, ColourPairs) {
  struct Case {
    int fg, bg, attr;
  } cases[] = {
      {31, 0, 143},  // white + 16: blinking white on black
      {7, 0, 7},    {15, 1, 31},  {0, 7, 112},
      {14, 4, 78},  {16, 7, 240},  // black + 16 on light grey: blink bit on
  };
  for (const auto& c : cases)
    EXPECT_EQ(cell_attribute(c.fg, c.bg), c.attr) << c.fg << " on " << c.bg;
}

TEST_F(WindowTest, OpenAndCloseRestoreEveryCellForEveryStyle) {
  for (int style : {-2, -1, 0, 1, 2, 3, 4}) {
    for (int frame : {0, 3, 4}) {
      open_window(p, {6, 10, 8, 30}, {15, 1, frame, style});
      // Without this check, an open that drew nothing would pass the comparison after the close.
      EXPECT_NE(p.scr.cells, before) << "style " << style;
      close_window(p);
      EXPECT_EQ(p.scr.cells, before) << "style " << style << " frame " << frame;
      EXPECT_EQ(p.windows.count, 0);
    }
  }
}

TEST_F(WindowTest, CloseRestoresWhateverWasDrawnMeanwhile) {
  open_window(p, {6, 10, 8, 30}, {15, 1, 3, 2});
  // Both fills stay within the save area, rows 6..14 and columns 10..41; cells drawn beyond it
  // would not come back.
  QFILL(p.scr, {7, 11, 6, 28}, 'x', 0x4E);
  QFILL(p.scr, {14, 12, 1, 30}, 'y', 0x11);  // over the shadow row
  close_window(p);
  EXPECT_EQ(p.scr.cells, before);
}

// A screen cleared under an open window gets back only the save area.
TEST_F(WindowTest, CloseTouchesNothingOutsideTheSaveArea) {
  open_window(p, {6, 10, 8, 30}, {15, 1, 3, 2});  // save area rows 6..14, columns 10..41
  set_text_colour(p.scr, 2, 4);
  clear_screen(p.scr);
  close_window(p);
  const uint16_t cleared = make_cell(' ', text_attr(2, 4));
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      bool saved = r >= 6 && r <= 14 && c >= 10 && c <= 41;
      ASSERT_EQ(get_cell(p.scr, r, c), saved ? old_cell(r, c) : cleared) << r << "," << c;
    }
  }
}

TEST_F(WindowTest, NestedWindowsRestoreInReverseOrder) {
  open_window(p, {4, 10, 12, 50}, {15, 1, 3, 2});
  auto after_first = p.scr.cells;
  open_window(p, {8, 20, 4, 12}, {14, 4, 3, 2});  // less than half of the first
  EXPECT_EQ(p.windows.count, 2);
  close_window(p);
  EXPECT_EQ(p.scr.cells, after_first);
  close_window(p);
  EXPECT_EQ(p.scr.cells, before);
}

// A reservation is twice the save area plus one cell, and the area includes one row and two
// columns for the shadow: 2 * (3 + 1) * (40 + 2) + 1 = 337. The next window starts where the first
// one ends, and closing both makes the pool start at 0 again.
TEST_F(WindowTest, ReservationsOfTheMainMenuPairAndTheKeyHelp) {
  open_window(p, {5, 20, 3, 40}, {15, 1, 3, 2});
  open_window(p, {10, 20, 9, 40}, {15, 1, 3, 2});
  EXPECT_EQ(p.windows.rec[1].pool_start, 0);
  EXPECT_EQ(p.windows.reserve_end[1], 337);
  EXPECT_EQ(p.windows.rec[2].pool_start, 337);
  EXPECT_EQ(p.windows.reserve_end[2], 337 + 841);
  close_window(p);
  close_window(p);

  open_window(p, {4, 15, 18, 51}, {15, 1, 3, 2});
  EXPECT_EQ(p.windows.rec[1].pool_start, 0);
  EXPECT_EQ(p.windows.reserve_end[1], 2015);
  close_window(p);
  EXPECT_EQ(p.scr.cells, before);
}

TEST_F(WindowTest, SavedCellsLieRowByRowAtTheStartOfTheReservation) {
  open_window(p, {3, 5, 4, 6}, {15, 1, 3, 0});
  open_window(p, {10, 30, 3, 5}, {15, 1, 3, 2});  // save area 4 x 7 from (10, 30)
  int start = p.windows.rec[2].pool_start;
  // The first window has no shadow, so it reserves 2 * 4 * 6 + 1 = 49 cells. The loop below
  // indexes the pool from this start, hence the ASSERT.
  ASSERT_EQ(start, 2 * 24 + 1);
  for (int i = 0; i < 4 * 7; ++i)
    EXPECT_EQ(p.windows.pool[start + i], old_cell(10 + i / 7, 30 + i % 7)) << i;
}

TEST_F(WindowTest, RecordKeepsTheArgumentsAndTheAttribute) {
  open_window(p, {6, 10, 8, 30}, {31, 0, 3, -2});
  const WindowRecord& w = top_window(p);
  EXPECT_EQ(w.top, 6);
  EXPECT_EQ(w.left, 10);
  EXPECT_EQ(w.height, 8);
  EXPECT_EQ(w.width, 30);
  // White + 16 on black, 128 + 15. Height and width above are those of the window without its
  // shadow, and the style keeps its sign.
  EXPECT_EQ(w.attr, 143);
  EXPECT_EQ(w.style, -2);
  EXPECT_EQ(get_cell(p.scr, 6, 10), make_cell(219, 143));
}

// Every cell of the screen after opening a window with a shadow: the window,
// the shadow, and everything else untouched (the two corner cells of the save
// area that the shadow leaves out included).
TEST_F(WindowTest, ShadowCellsAndNothingElse) {
  struct Case {
    // 2 puts the shadow on the right and 1 on the left; a negative sign changes its attribute from
    // 0 to 7.
    int style;
    uint8_t shadow_attr;
  } cases[] = {{2, 0}, {-2, 7}, {1, 0}, {-1, 7}};
  const int top = 6, left = 20, h = 5, w = 12;
  for (const auto& k : cases) {
    open_window(p, {top, left, h, w}, {15, 1, 0, k.style});
    bool right = std::abs(k.style) == 2;
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kCols; ++c) {
        bool in_window = r >= top && r < top + h && c >= left && c < left + w;
        // The shadow is two columns wide beside the window and starts one row below its top. For
        // the right side that is columns 32 and 33 in rows 7..10.
        bool side = right ? (c == left + w || c == left + w + 1) : (c == left - 2 || c == left - 1);
        bool shadow_side = side && r >= top + 1 && r <= top + h - 1;
        // The row under the window is as wide as the window but shifted by two columns towards the
        // shadow: 22..33 on the right, 18..29 on the left.
        int first = right ? left + 2 : left - 2;
        bool shadow_row = r == top + h && c >= first && c < first + w;
        uint16_t want = in_window                   ? make_cell(' ', 31)
                        : shadow_side || shadow_row ? make_cell(kShade, k.shadow_attr)
                                                    : old_cell(r, c);
        ASSERT_EQ(get_cell(p.scr, r, c), want) << "style " << k.style << " at " << r << "," << c;
      }
    }
    close_window(p);
    ASSERT_EQ(p.scr.cells, before);
  }
}

TEST_F(WindowTest, NoShadowForOtherStyles) {
  for (int style : {0, 3, 4, -3}) {
    open_window(p, {6, 20, 5, 12}, {15, 1, 3, style});
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c) {
        if (r < 6 || r > 10 || c < 20 || c > 31) {
          ASSERT_EQ(get_cell(p.scr, r, c), old_cell(r, c)) << style << " " << r << "," << c;
        }
      }
    // Without a shadow the save area is the window alone, with no extra row or columns.
    EXPECT_EQ(p.windows.reserve_end[1], 2 * 5 * 12 + 1);
    close_window(p);
  }
}

TEST(FramedBox, FrameStyles) {
  struct Case {
    int frame;
    const char* top;
    const char* middle;
    const char* bottom;
  } cases[] = {
      {0, "      ", "      ", "      "}, {1, "▀▀▀▀▀▀", "      ", "▄▄▄▄▄▄"},
      {2, "██████", "      ", "██████"}, {3, "█▀▀▀▀█", "█    █", "█▄▄▄▄█"},
      {4, "██████", "█    █", "██████"}, {5, "      ", "      ", "      "},
  };
  for (const auto& k : cases) {
    HeadlessPlatform plat;
    Program p{plat};
    fill_pattern(p.scr);
    // Draws straight to the screen with a finished attribute: no window record, no saved cells, no
    // shadow. Frame numbers without a pattern of their own, such as 5, give a blank box like 0.
    draw_framed_box(p.scr, {3, 7, 4, 6}, 0x1E, k.frame);
    EXPECT_EQ(test::screen_text(p.scr, 3, 7, 6), k.top) << k.frame;
    EXPECT_EQ(test::screen_text(p.scr, 4, 7, 6), k.middle) << k.frame;
    EXPECT_EQ(test::screen_text(p.scr, 5, 7, 6), k.middle) << k.frame;
    EXPECT_EQ(test::screen_text(p.scr, 6, 7, 6), k.bottom) << k.frame;
    for (int r = 3; r <= 6; ++r)
      for (int c = 7; c <= 12; ++c) EXPECT_EQ(cell_attr(get_cell(p.scr, r, c)), 0x1E);
    // The pattern holds no blanks, so a blank here would mean that the box spilled over its edge.
    EXPECT_NE(read_char(p.scr, 3, 6), ' ');  // the neighbours stay
    EXPECT_NE(read_char(p.scr, 7, 7), ' ');
  }
}

TEST(FramedBox, TwoOrFewerRowsOrColumnsDrawNothing) {
  // One side of 2 is enough to suppress the box, however long the other is.
  for (auto [h, w] : {std::pair{2, 10}, {10, 2}, {1, 1}, {2, 2}}) {
    HeadlessPlatform plat;
    Program p{plat};
    fill_pattern(p.scr);
    auto before = p.scr.cells;
    draw_framed_box(p.scr, {5, 5, h, w}, 0x1F, 3);
    EXPECT_EQ(p.scr.cells, before) << h << "x" << w;
  }
}

// With two rows the box is not drawn, yet the shadow is placed as usual: columns 40 and 41 in row
// 9, then columns 32..41 in row 10. The save area of 3 x 12 cells must still be kept for the
// close.
TEST_F(WindowTest, TinyWindowStillShadowsAndRestores) {
  open_window(p, {8, 30, 2, 10}, {15, 1, 3, 2});
  EXPECT_EQ(get_cell(p.scr, 8, 30), old_cell(8, 30));  // no body
  EXPECT_EQ(get_cell(p.scr, 9, 40), make_cell(kShade, 0));
  EXPECT_EQ(get_cell(p.scr, 9, 41), make_cell(kShade, 0));
  EXPECT_EQ(get_cell(p.scr, 10, 32), make_cell(kShade, 0));
  EXPECT_EQ(get_cell(p.scr, 10, 41), make_cell(kShade, 0));
  EXPECT_EQ(p.windows.reserve_end[1], 2 * 3 * 12 + 1);
  close_window(p);
  EXPECT_EQ(p.scr.cells, before);
}

TEST_F(WindowTest, OpenLeavesCursorAndColourAlone) {
  set_text_colour(p.scr, 14, 2);
  set_cursor(p.scr, 20, 5, true);
  // The window's 15 on 1 goes into its cells only; the current text colour stays 14 on 2.
  open_window(p, {6, 10, 8, 30}, {15, 1, 3, 2});
  close_window(p);
  EXPECT_EQ(p.scr.row, 20);
  EXPECT_EQ(p.scr.col, 5);
  EXPECT_TRUE(p.scr.cursor_visible);
  EXPECT_EQ(p.scr.fg, 14);
  EXPECT_EQ(p.scr.bg, 2);
}

TEST_F(WindowTest, ClearInsideKeepsTheFrame) {
  open_window(p, {6, 10, 5, 8}, {14, 4, 3, 2});
  // Overwrites the frame as well, so the check shows both that the edge is not redrawn and that
  // the inside takes its colour from the window, not from the cells there.
  QFILL(p.scr, {6, 10, 5, 8}, 'z', 0x70);
  clear_window_inside(p);
  uint8_t attr = cell_attribute(14, 4);
  for (int r = 6; r <= 10; ++r) {
    for (int c = 10; c <= 17; ++c) {
      bool inside = r > 6 && r < 10 && c > 10 && c < 17;
      EXPECT_EQ(get_cell(p.scr, r, c), inside ? make_cell(' ', attr) : make_cell('z', 0x70))
          << r << "," << c;
    }
  }
}

// Closing with no window open does not throw. It prints at the cursor in the current colour and
// ends the line, so the cursor goes to column 1 of row 6; the 19 characters fill columns 10..28.
TEST_F(WindowTest, CloseWithoutWindowWritesTheMessage) {
  set_text_colour(p.scr, 14, 1);
  set_cursor(p.scr, 5, 10, false);
  close_window(p);
  EXPECT_EQ(test::screen_text(p.scr, 5, 10, 19), "NO WINDOW TO REMOVE");
  EXPECT_EQ(cell_attr(get_cell(p.scr, 5, 28)), text_attr(14, 1));
  EXPECT_EQ(get_cell(p.scr, 5, 29), old_cell(5, 29));
  EXPECT_EQ(p.scr.row, 6);
  EXPECT_EQ(p.scr.col, 1);
  EXPECT_EQ(p.windows.count, 0);
}

TEST_F(WindowTest, CloseWithoutWindowOnTheLastRowScrolls) {
  set_cursor(p.scr, 25, 1, false);
  close_window(p);
  // The line end in row 25 scrolls the screen by one: the message moves up to row 24 and the old
  // row 2 becomes row 1.
  EXPECT_EQ(test::screen_text(p.scr, 24, 1, 19), "NO WINDOW TO REMOVE");
  EXPECT_EQ(get_cell(p.scr, 1, 1), old_cell(2, 1));
  EXPECT_EQ(p.scr.row, 25);
  EXPECT_EQ(p.scr.col, 1);
}

TEST_F(WindowTest, BlockSaveRestoreRoundTrip) {
  // The caller supplies the buffer, which needs height * width cells, here 3 * 4. They lie row by
  // row, so index 4 is the first cell of the second row.
  std::array<uint16_t, 12> buf{};
  QSAVE(p.scr, {20, 70, 3, 4}, buf.data());
  EXPECT_EQ(buf[0], old_cell(20, 70));
  EXPECT_EQ(buf[3], old_cell(20, 73));
  EXPECT_EQ(buf[4], old_cell(21, 70));
  QFILL(p.scr, {20, 70, 3, 4}, '#', 0x07);
  EXPECT_EQ(get_cell(p.scr, 22, 73), make_cell('#', 7));
  EXPECT_EQ(get_cell(p.scr, 22, 74), old_cell(22, 74));
  QREST(p.scr, {20, 70, 3, 4}, buf.data());
  EXPECT_EQ(p.scr.cells, before);
}

// Two windows are the limit. The third is refused before it draws or counts anything, so the two
// open ones can still be closed normally.
TEST_F(WindowTest, ThirdWindowIsRefusedUntouched) {
  open_window(p, {2, 2, 3, 3}, {15, 1, 3, 0});
  open_window(p, {10, 10, 3, 3}, {15, 1, 3, 0});
  auto screen = p.scr.cells;
  EXPECT_THROW(open_window(p, {15, 15, 3, 3}, {15, 1, 3, 0}), SystemError);
  EXPECT_EQ(p.windows.count, 2);
  EXPECT_EQ(p.scr.cells, screen);
}

TEST_F(WindowTest, ReservationPastThePoolIsRefused) {
  open_window(p, {4, 15, 18, 51}, {15, 1, 3, 2});  // 2015 cells
  // Only the second window, so the limit on their number does not apply. It would need 2 * 20 * 60
  // + 1 = 2401 cells after the 2015 already reserved, which is more than the pool holds.
  EXPECT_THROW(open_window(p, {2, 2, 20, 60}, {15, 1, 3, 0}), SystemError);
  EXPECT_EQ(p.windows.count, 1);
}

}  // namespace
}  // namespace tb
