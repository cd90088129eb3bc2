/*
 * Checks the panel of nine function key texts and the window that edits them by reading cells off
 * a headless screen. SetUp fills the screen with a letter pattern and the table with known texts;
 * the tests then draw the panel directly or play keys through run_window. A script that runs out
 * leaves the window open for inspection, while one that closes it shows what was restored, redrawn
 * and stored.
 */
#include "fkeys/fkey_window.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "state/palette.h"
#include "state/program.h"
#include "support/headless.h"
#include "window/window.h"

namespace tb {
namespace {

// Colour-mode attributes.
constexpr uint8_t kWhiteOnRed = 15 + 16 * 4;
// An attribute is the text colour plus 16 times the background colour: 7 + 16 * 4 = 71 is grey on
// red.
constexpr uint8_t kGreyOnRed = 7 + 16 * 4;
constexpr uint8_t kBlackOnCyan = 0 + 16 * 3;
constexpr uint8_t kLightBlueOnCyan = 9 + 16 * 3;
constexpr uint8_t kWhiteOnBlack = 15;

// The letter follows from row plus column, so neighbouring cells differ and a test can work out
// what any untouched cell must hold: row 18, column 3 gives 21, a 'v'.
uint8_t pattern(int r, int c) { return static_cast<uint8_t>('a' + (r + c) % 26); }

class FkeyTest : public ::testing::Test {
 protected:
  HeadlessPlatform plat;
  Program p{plat};

  void SetUp() override {
    p.pal = make_palette(1);
    // Something other than blanks under the window, so a restore shows.
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c) put_cell(p.scr, r, c, make_cell(pattern(r, c), 0x1E));
    // The table mixes empty texts, texts ending in an asterisk, an umlaut and, as the seventh, one
    // of exactly 20 characters, the width of a field.
    p.fkey_text = {cp("Porto"),
                   cp("Miete*"),
                   cp(""),
                   cp("Bürobedarf"),
                   cp(""),
                   cp("Kasse"),
                   cp("ABCDEFGHIJKLMNOPQRST"),
                   cp("Zeitung"),
                   cp("Spende*")};
  }

  // Runs the window with the keys; false when the keys ran out inside it.
  bool run_window(std::string_view script) {
    plat.type(script);
    try {
      function_key_window(p);
      return true;
    } catch (const ScriptEnd&) {
      // The exception leaves the window on the stack and its cells on the screen, so
      // run_window("") lets a test look at the window as first drawn.
      return false;
    }
  }

  // The length counts screen cells, not UTF-8 bytes: the ü of "Bürobedarf" is one cell but two
  // bytes in the result.
  std::string text(int r, int c, int len) const {
    Bytes b;
    for (int i = 0; i < len; ++i) b += static_cast<char>(read_char(p.scr, r, c + i));
    return to_utf8(b);
  }
  uint8_t attr(int r, int c) const { return cell_attr(get_cell(p.scr, r, c)); }
  std::array<uint16_t, kRows * kCols> cells() const { return p.scr.cells; }
};

TEST_F(FkeyTest, PanelCellsInTheirRowsAndColumns) {
  draw_fkey_panel(p, p.pal, p.fkey_text);
  struct Cell {
    int row, col;
    const char* shown;
  } cells[] = {
      {18, 4, "F1 = Porto               "},  {19, 4, "F2 = Miete*              "},
      {20, 4, "F3 =                     "},  {18, 29, "F4 = Bürobedarf          "},
      {19, 29, "F5 =                     "}, {20, 29, "F6 = Kasse               "},
      {18, 54, "F7 = ABCDEFGHIJKLMNOPQRST"}, {19, 54, "F8 = Zeitung             "},
      {20, 54, "F9 = Spende*             "},
  };
  // A cell is 25 wide, five for "F1 = " and twenty for the text, so the columns start at 4, 29 and
  // 54 and the last one ends at 78.
  for (const auto& c : cells) {
    EXPECT_EQ(text(c.row, c.col, 25), c.shown) << c.row << "," << c.col;
    // Only the four characters "F1 =" are white; the blank after them already has the grey of the
    // text.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(attr(c.row, c.col + i), kWhiteOnRed);
    for (int i = 4; i < 25; ++i) EXPECT_EQ(attr(c.row, c.col + i), kGreyOnRed);
  }
  // Nothing beside the three columns of cells is written.
  for (auto [r, c] : {std::pair{18, 3}, {18, 79}, {17, 4}, {21, 4}})
    EXPECT_EQ(read_char(p.scr, r, c), pattern(r, c)) << r << "," << c;
}

TEST_F(FkeyTest, PanelCutsAHandWrittenLongTextAtItsCell) {
  p.fkey_text[0] = cp("12345678901234567890XYZ");
  draw_fkey_panel(p, p.pal, p.fkey_text);
  // Twenty of the 23 characters fit. The 26th cell read is column 29, where the F of "F4" must
  // stand instead of the X.
  EXPECT_EQ(text(18, 4, 26), "F1 = 12345678901234567890F");
}

TEST_F(FkeyTest, PanelInMonochrome) {
  p.pal = make_palette(0);
  draw_fkey_panel(p, p.pal, p.fkey_text);
  EXPECT_EQ(attr(18, 4), 15);
  EXPECT_EQ(attr(18, 10), 7);
}

TEST_F(FkeyTest, WindowShowsTitleListAndChoices) {
  EXPECT_FALSE(run_window(""));
  EXPECT_EQ(text(4, 42, 33), "█▀▀▀ Funktionstastenbelegung ▀▀▀█");
  EXPECT_EQ(text(22, 42, 33), "█▄▄▄▄▄▄▄ Zurück mit Esc ▄▄▄▄▄▄▄▄█");
  // The titles are highlighted together with the blanks around them: the upper one starts at
  // column 46, after four frame characters, and the lower one ends with the blank at column 65.
  EXPECT_EQ(attr(4, 46), kWhiteOnBlack);
  EXPECT_EQ(attr(22, 65), kWhiteOnBlack);
  EXPECT_EQ(attr(4, 45), kLightBlueOnCyan);
  EXPECT_EQ(text(10, 42, 1), "█");
  EXPECT_EQ(text(10, 74, 1), "█");
  EXPECT_EQ(attr(10, 74), kLightBlueOnCyan);

  const char* list[] = {"F1 = Porto               ", "F2 = Miete*              ",
                        "F3 =                     ", "F4 = Bürobedarf          ",
                        "F5 =                     ", "F6 = Kasse               ",
                        "F7 = ABCDEFGHIJKLMNOPQRST", "F8 = Zeitung             ",
                        "F9 = Spende*             "};
  // Text n stands in row n + 5, so F1 is in row 6 and F9 in row 14.
  for (int n = 1; n <= 9; ++n) {
    EXPECT_EQ(text(n + 5, 47, 25), list[n - 1]) << "row " << n + 5;
    EXPECT_EQ(attr(n + 5, 47), kBlackOnCyan);
    EXPECT_EQ(attr(n + 5, 60), kBlackOnCyan);
  }
  // The choices are compared over 28 cells, the length of the longest, so the padding after the
  // shorter ones is checked too.
  EXPECT_EQ(text(16, 45, 28), "1 = Tastenbelegung ändern   ");
  EXPECT_EQ(text(18, 45, 28), "2 = Tastenbelegung speichern");
  EXPECT_EQ(text(20, 45, 28), "3 = Tastenbelegung laden    ");
  EXPECT_EQ(attr(16, 45), kBlackOnCyan);
  // The shadow of the program's window style lies on the right.
  EXPECT_EQ(read_char(p.scr, 10, 75), 177);
  // The frame ends at row 22 and column 74; this cell lies below and to the right of that corner.
  EXPECT_EQ(read_char(p.scr, 23, 76), 177);
}

TEST_F(FkeyTest, WindowInMonochrome) {
  p.pal = make_palette(0);
  EXPECT_FALSE(run_window(""));
  constexpr uint8_t kWhiteOnGrey = 15 + 16 * 7, kBlackOnGrey = 0 + 16 * 7;
  EXPECT_EQ(attr(4, 45), kWhiteOnGrey);  // frame
  EXPECT_EQ(attr(10, 74), kWhiteOnGrey);
  EXPECT_EQ(attr(4, 46), kWhiteOnBlack);   // " Funktionstastenbelegung "
  EXPECT_EQ(attr(22, 65), kWhiteOnBlack);  // " Zurück mit Esc "
  EXPECT_EQ(attr(6, 47), kBlackOnGrey);
  EXPECT_EQ(attr(12, 71), kBlackOnGrey);
  EXPECT_EQ(attr(20, 45), kBlackOnGrey);
  // The monochrome shadow is a light grey pattern that stands out from black.
  EXPECT_EQ(read_char(p.scr, 10, 75), 177);
  EXPECT_EQ(attr(10, 75), 7);
}

TEST_F(FkeyTest, OnlyTheThreeChoicesAndEscAnswer) {
  EXPECT_FALSE(run_window("x4{Enter}{F1}{Up}"));
  EXPECT_EQ(p.windows.count, 1);
  // All five keys were taken, yet the window is still the only one open: they were read and
  // ignored.
  EXPECT_EQ(plat.keys_taken, 5);
}

TEST_F(FkeyTest, EscChangesNothingAndRedrawsThePanel) {
  // The panel has to be on the screen before the snapshot. Closing the window draws it again, and
  // over the bare pattern that would count as a difference.
  draw_fkey_panel(p, p.pal, p.fkey_text);
  auto before = cells();
  auto texts = p.fkey_text;
  EXPECT_TRUE(run_window("{Esc}"));
  EXPECT_EQ(p.windows.count, 0);
  EXPECT_EQ(p.fkey_text, texts);
  EXPECT_TRUE(cells() == before);
}

TEST_F(FkeyTest, EscRedrawsAPanelThatWasOverwritten) {
  // No panel is drawn beforehand here, so the text found in row 19 can only come from the redraw
  // on leaving.
  EXPECT_TRUE(run_window("{Esc}"));
  EXPECT_EQ(text(19, 4, 25), "F2 = Miete*              ");
}

TEST_F(FkeyTest, EditorRemovesTheChoicesAndStartsOnTextOne) {
  EXPECT_FALSE(run_window("1"));
  for (int r = 16; r <= 20; ++r) {
    EXPECT_EQ(text(r, 45, 28), std::string(28, ' ')) << "row " << r;
    EXPECT_EQ(attr(r, 45), kBlackOnCyan);
    EXPECT_EQ(attr(r, 72), kBlackOnCyan);
  }
  // The cursor waits on the first character of text 1: column 47 plus the five cells of "F1 = ".
  EXPECT_EQ(p.scr.row, 6);
  EXPECT_EQ(p.scr.col, 52);
  EXPECT_TRUE(p.scr.cursor_visible);
}

TEST_F(FkeyTest, NineEntersLeaveEveryTextAsItWas) {
  p.fkey_text[2] = cp("Trinkgeld ");                      // ends in a blank
  p.fkey_text[4] = cp("Ein sehr langer Text aus Datei");  // hand-written, 30 characters
  auto texts = p.fkey_text;
  draw_fkey_panel(p, p.pal, p.fkey_text);
  // Enter without typing must keep the stored text, not the field's view of it: the trailing blank
  // stays and the 30 characters are not cut to 20. The ninth Enter also closes the window.
  EXPECT_TRUE(run_window("1{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}"));
  EXPECT_EQ(p.fkey_text, texts);
  EXPECT_EQ(p.windows.count, 0);
}

TEST_F(FkeyTest, EditedTextsReplaceTheTableAndShowInThePanel) {
  // Text 1 is overwritten from its first position, text 3 (empty) is typed,
  // text 7 (20 characters) is blanked and typed anew, longer than its field.
  EXPECT_TRUE(
      run_window("1X{Enter}{Enter}Trinkgeld*{Enter}{Enter}{Enter}{Enter}"
                 "{Esc}ÄÖÜäöüß 123456789012345{Enter}{Enter}{Enter}"));
  // Typing overwrites and does not insert or clear: X replaces only the P of "Porto".
  EXPECT_EQ(p.fkey_text[0], cp("Xorto"));
  EXPECT_EQ(p.fkey_text[1], cp("Miete*"));
  EXPECT_EQ(p.fkey_text[2], cp("Trinkgeld*"));
  // Esc inside a field blanks it and does not close the window. Of the 23 characters typed, the
  // first 20 fill the field; the last three then each overwrite its final position, so the 2 there
  // becomes 3, 4 and at last 5.
  EXPECT_EQ(p.fkey_text[6], cp("ÄÖÜäöüß 123456789015"));
  EXPECT_EQ(text(18, 4, 25), "F1 = Xorto               ");
  EXPECT_EQ(text(20, 4, 25), "F3 = Trinkgeld*          ");
  EXPECT_EQ(text(18, 54, 25), "F7 = ÄÖÜäöüß 123456789015");
}

TEST_F(FkeyTest, EditorGoesThroughTheNineTextsInOrder) {
  EXPECT_FALSE(run_window("1{Enter}{Enter}{Enter}"));
  // Three Enters pass texts 1 to 3, and text 4 is in row 4 + 5 = 9.
  EXPECT_EQ(p.scr.row, 9);  // text 4
  EXPECT_EQ(p.scr.col, 52);
}

TEST_F(FkeyTest, TwentyCharacterTextFitsWindowField) {
  EXPECT_FALSE(run_window(""));
  EXPECT_EQ(text(12, 52, 20), "ABCDEFGHIJKLMNOPQRST");
  // The text fills columns 52 to 71, which leaves two blanks before the frame at column 74.
  EXPECT_EQ(text(12, 72, 2), "  ");
}

}  // namespace
}  // namespace tb
