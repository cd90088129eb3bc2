/*
 * Keeps the screen as one array, row after row, with index_of guarding direct cell access, cursor
 * placement and text output. Writing past the bottom row scrolls everything up and blanks the new
 * row in the current colour.
 */
#include "platform/terminal/screen.h"

#include <algorithm>

#include "platform/error.h"

namespace tb {
namespace {

// Row 2, column 1 gives index 80; column 81, which the cursor may hold, is refused.
int index_of(int row, int col) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) throw SystemError{kIllegalFunctionCall};
  return (row - 1) * kCols + (col - 1);
}

void scroll_up(Screen& s) {
  std::copy(s.cells.begin() + kCols, s.cells.end(), s.cells.begin());
  uint16_t blank = make_cell(' ', text_attr(s.fg, s.bg));
  std::fill(s.cells.end() - kCols, s.cells.end(), blank);
}

}  // namespace

Screen::Screen() { cells.fill(make_cell(' ', 7)); }

uint8_t text_attr(int fg, int bg) {
  // Foreground 20 on background 1 gives 4 + 16 + 128 = 148.
  return static_cast<uint8_t>((fg & 15) | ((bg & 7) << 4) | (fg >= 16 ? 128 : 0));
}

uint16_t get_cell(const Screen& s, int row, int col) { return s.cells[index_of(row, col)]; }

void put_cell(Screen& s, int row, int col, uint16_t cell) { s.cells[index_of(row, col)] = cell; }

void set_text_colour(Screen& s, int fg, int bg) {
  if (fg < 0 || fg > 31 || bg < 0 || bg > 15) throw SystemError{kIllegalFunctionCall};
  s.fg = fg;
  s.bg = bg;
}

void clear_screen(Screen& s) {
  s.cells.fill(make_cell(' ', text_attr(s.fg, s.bg)));
  s.row = 1;
  s.col = 1;
}

void set_cursor(Screen& s, int row, int col, bool visible) {
  // Called only for its range check, which throws before the cursor has changed.
  index_of(row, col);
  s.row = row;
  s.col = col;
  s.cursor_visible = visible;
}

void show_cursor(Screen& s, bool visible) { s.cursor_visible = visible; }

void write_text(Screen& s, const Bytes& text) {
  uint8_t attr = text_attr(s.fg, s.bg);
  for (char ch : text) {
    // The wrap waits for the next character, so text ending in column 80 of row 25 does not scroll
    // yet.
    if (s.col > kCols) {  // the previous character filled column 80
      s.col = 1;
      if (++s.row > kRows) {
        scroll_up(s);
        s.row = kRows;
      }
    }
    s.cells[index_of(s.row, s.col)] = make_cell(static_cast<uint8_t>(ch), attr);
    ++s.col;
  }
}

void new_line(Screen& s) {
  s.col = 1;
  if (++s.row > kRows) {
    scroll_up(s);
    s.row = kRows;
  }
}

uint8_t read_char(const Screen& s, int row, int col) { return cell_char(get_cell(s, row, col)); }

}  // namespace tb
