// Screen cells drawn into a PNG: read back pixel by pixel, the colours of the
// DOS palette where the attributes say, frames that join from cell to cell,
// the cursor, and every character of code page 437.
#include "pdf/screen_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "pdf/png_pixels.h"

namespace tb {
namespace {

// The sixteen colours of the VGA text palette.
constexpr Rgb kVga[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

constexpr uint8_t kFullBlock = 0xDB;
constexpr uint8_t kHorizontal = 0xC4;        // ─
constexpr uint8_t kVertical = 0xB3;          // │
constexpr uint8_t kDoubleHorizontal = 0xCD;  // ═

class ScreenPicture : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::string png = dir.path + "/screen.png";
  ScreenCells screen;
  CellSize cell = screen_cell_size();

  ScreenPicture() { screen.cells.fill(make_cell(' ', 0x07)); }

  void put(int row, int col, uint8_t ch, uint8_t attr) {
    screen.cells[(row - 1) * kCols + col - 1] = make_cell(ch, attr);
  }

  test::PngPixels draw() {
    const std::string error = write_screen_png(screen, png);
    EXPECT_EQ(error, "");
    test::PngPixels pixels = test::read_png(png);
    EXPECT_EQ(pixels.width, kCols * cell.width);
    EXPECT_EQ(pixels.height, kRows * cell.height);
    return pixels;
  }

  // How many pixels of cell (row, col) differ from colour.
  int others(const test::PngPixels& p, int row, int col, Rgb colour) const {
    int n = 0;
    for (int y = (row - 1) * cell.height; y < row * cell.height; ++y)
      for (int x = (col - 1) * cell.width; x < col * cell.width; ++x) n += !(p.at(x, y) == colour);
    return n;
  }
};

// Green of a pixel as a share of white on black: how much of it the line covers.
double ink(const test::PngPixels& p, int x, int y) { return p.at(x, y).g / 255.0; }

TEST_F(ScreenPicture, TheCellsOfTheFontsAdvanceAndLineHeightMakeThePicture) {
  ASSERT_GT(cell.width, 0) << "DejaVu Sans Mono missing (fonts-dejavu-core)";
  // DejaVu Sans Mono: 0.602 em advance, 1.164 em from ascent to descent.
  EXPECT_NEAR(static_cast<double>(cell.height) / cell.width, 1.164 / 0.602, 0.1);
  test::PngPixels p = draw();
  EXPECT_EQ(others(p, 1, 1, kVga[0]), 0);
  EXPECT_EQ(others(p, kRows, kCols, kVga[0]), 0);
}

// Each colour as the foreground of a full block and, the first eight, as
// the background of a blank; the blink bit shows the colours as they are, the
// background taken from bits 4 to 6 only. A block fills its cell and tints
// none of its neighbours.
TEST_F(ScreenPicture, AttributesShowTheColoursOfTheDosPalette) {
  struct Case {
    uint8_t ch;
    uint8_t attr;
    Rgb shows;
  };
  std::vector<Case> cases;
  for (int i = 0; i < 16; ++i) cases.push_back({kFullBlock, static_cast<uint8_t>(i), kVga[i]});
  for (int i = 0; i < 8; ++i) cases.push_back({' ', static_cast<uint8_t>(i << 4 | 15), kVga[i]});
  cases.push_back({' ', 0xCE, kVga[4]});          // blinking yellow on red: red
  cases.push_back({kFullBlock, 0x9E, kVga[14]});  // blinking yellow on blue: yellow
  cases.push_back({kFullBlock, 0x1E, kVga[14]});  // yellow on blue
  cases.push_back({0, 0x1E, kVga[1]});            // character 0 is a blank
  cases.push_back({0xFF, 0x5F, kVga[5]});         // so is 255
  // Every other cell, with a blank of another colour between them.
  for (size_t i = 0; i < cases.size(); ++i) {
    const int col = 1 + static_cast<int>(i % 20) * 4;
    put(2 + static_cast<int>(i / 20) * 2, col, cases[i].ch, cases[i].attr);
  }
  test::PngPixels p = draw();
  for (size_t i = 0; i < cases.size(); ++i) {
    const int row = 2 + static_cast<int>(i / 20) * 2;
    const int col = 1 + static_cast<int>(i % 20) * 4;
    SCOPED_TRACE("character " + std::to_string(cases[i].ch) + " attribute " +
                 std::to_string(cases[i].attr));
    EXPECT_EQ(others(p, row, col, cases[i].shows), 0);
    EXPECT_EQ(others(p, row, col + 1, kVga[0]), 0);
    EXPECT_EQ(others(p, row + 1, col, kVga[0]), 0);
  }
}

// Rules in a row and a column of cells, white on black: at every pixel along
// them, also where one cell meets the next, the line covers at least a pixel.
TEST_F(ScreenPicture, BoxDrawingCharactersJoinFromCellToCell) {
  for (int col = 10; col <= 14; ++col) put(5, col, kHorizontal, 0x0F);
  for (int col = 10; col <= 14; ++col) put(12, col, kDoubleHorizontal, 0x0F);
  for (int row = 7; row <= 10; ++row) put(row, 30, kVertical, 0x0F);
  test::PngPixels p = draw();
  auto column_ink = [&](int row, int x) {
    double sum = 0;
    for (int y = (row - 1) * cell.height; y < row * cell.height; ++y) sum += ink(p, x, y);
    return sum;
  };
  for (int x = 9 * cell.width; x < 14 * cell.width; ++x) {
    EXPECT_GE(column_ink(5, x), 1.0) << "x " << x;
    EXPECT_GE(column_ink(12, x), 2.0) << "x " << x;  // two lines
  }
  EXPECT_LT(column_ink(5, 9 * cell.width - 1), 0.01);  // and nothing before them
  for (int y = 6 * cell.height; y < 10 * cell.height; ++y) {
    double sum = 0;
    for (int x = 29 * cell.width; x < 30 * cell.width; ++x) sum += ink(p, x, y);
    EXPECT_GE(sum, 1.0) << "y " << y;
  }
}

// The cursor is the VGA's underline in the cell's foreground colour, and only
// where the screen says.
TEST_F(ScreenPicture, TheCursorIsAnUnderlineInTheForegroundColour) {
  put(10, 40, ' ', 0x1E);
  screen.cursor_row = 10;
  screen.cursor_col = 40;
  test::PngPixels p = draw();
  const int x = 39 * cell.width;
  const int top = 9 * cell.height;
  for (int dx = 0; dx < cell.width; ++dx) {
    EXPECT_EQ(p.at(x + dx, top + cell.height - 1), kVga[14]);
    EXPECT_EQ(p.at(x + dx, top), kVga[1]);
  }
  EXPECT_GT(others(p, 10, 40, kVga[1]), 0);
  EXPECT_LT(others(p, 10, 40, kVga[1]), cell.width * cell.height / 4);

  screen.cursor_row = 0;
  EXPECT_EQ(others(draw(), 10, 40, kVga[1]), 0);
}

// All 256 characters have a glyph: each one but the blanks (0, 32, 255) puts
// ink into its cell.
TEST_F(ScreenPicture, EveryCharacterOfCodePage437IsDrawn) {
  for (int c = 0; c < 256; ++c) put(1 + c / 64 * 2, 1 + c % 64, static_cast<uint8_t>(c), 0x0F);
  test::PngPixels p = draw();
  for (int c = 0; c < 256; ++c) {
    const bool blank = c == 0 || c == ' ' || c == 255;
    EXPECT_EQ(others(p, 1 + c / 64 * 2, 1 + c % 64, kVga[0]) == 0, blank) << "character " << c;
  }
}

TEST_F(ScreenPicture, AFileThatCannotBeWrittenIsNamed) {
  const std::string path = dir.path + "/no/such/folder/screen.png";
  const std::string error = write_screen_png(screen, path);
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_FALSE(test::file_exists(path));
}

}  // namespace
}  // namespace tb
