#pragma once
// A picture of the text screen as a PNG file: the 25 x 80 cells as the screen
// holds them, in the sixteen colours of the DOS text palette as a VGA shows
// them, each character in DejaVu Sans Mono, for the pictures of the manual.
#include <array>
#include <cstdint>
#include <string>

#include "platform/terminal/screen.h"

namespace tb {

struct ScreenCells {
  // Low byte the character (code page 437), high byte the attribute: bits 0-3
  // foreground, 4-6 background, 7 blink, which a picture cannot show.
  std::array<uint16_t, kCells> cells{};
  // Where the cursor is drawn (1-based), as the underline of a VGA text
  // cursor; row 0 draws none.
  int cursor_row = 0;
  int cursor_col = 0;
};

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// DOS colour 0 (black) to 15 (white) with the VGA's values.
Rgb dos_colour(int index);

// The pixels of one cell: the font's advance and line height at the size the
// pictures use, rounded to whole pixels, so that cells tile without seams and
// the box-drawing characters join from cell to cell.
struct CellSize {
  int width = 0;
  int height = 0;
};
// Zero when the font is missing.
CellSize screen_cell_size();

// Draws the screen into a PNG file of 80 x 25 cells; returns "" when the file
// is written, otherwise what went wrong, in German.
std::string write_screen_png(const ScreenCells& screen, const std::string& png_path);

}  // namespace tb
