#include "least_output.h"

#include <string>

namespace tb::bench {
namespace {

constexpr uint16_t kClearedCell = ' ' | (7 << 8);

int digits(int n) { return n >= 10 ? 2 : 1; }

long cursor_move_bytes(int row, int col) { return 4 + digits(row) + digits(col); }

long glyph_bytes(uint8_t ch) {
  return static_cast<long>(to_utf8(Bytes(1, static_cast<char>(ch))).size());
}

// The colour sequence that turns attribute from (-1: not known) into to.
long colour_bytes(int from, uint8_t to) {
  if (from == to) return 0;
  int fg = to & 15, bg = (to >> 4) & 7;
  bool blink = (to & 128) != 0;
  long parts = 0, length = 0;
  auto add = [&](long n) {
    ++parts;
    length += n;
  };
  if (from < 0) {
    add(2);
    add(2);
    if (blink) add(1);
  } else {
    if ((from & 15) != fg) add(2);
    if (((from >> 4) & 7) != bg) add(2);
    bool was_blinking = (from & 128) != 0;
    if (blink && !was_blinking) add(1);
    if (!blink && was_blinking) add(2);
  }
  return 3 + length + (parts - 1);
}

// What the terminal has been told so far: where the next character lands
// (col 0: not known) and the colours in force (-1: not known).
struct Pen {
  int row = 0;
  int col = 0;
  int attr = -1;
};

long send_cell(Pen& pen, uint16_t cell) {
  long bytes = colour_bytes(pen.attr, cell_attr(cell)) + glyph_bytes(cell_char(cell));
  pen.attr = cell_attr(cell);
  pen.col = pen.col >= kCols ? 0 : pen.col + 1;
  return bytes;
}

}  // namespace

ScreenState state_of(const Screen& s) {
  ScreenState st;
  st.cells = s.cells;
  st.row = s.row;
  st.col = s.col;
  st.cursor_visible = s.cursor_visible;
  return st;
}

ScreenState cleared_terminal() {
  ScreenState st;
  st.cells.fill(kClearedCell);
  st.cursor_visible = true;
  return st;
}

LeastOutput least_output(const ScreenState& before, const ScreenState& after) {
  LeastOutput out;
  // The terminal's cursor stands where the last presentation left it, shown
  // or not; the colours in force are not known.
  Pen pen{before.row, before.col, -1};
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      const int i = (r - 1) * kCols + (c - 1);
      if (before.cells[i] == after.cells[i]) continue;
      ++out.changed_cells;
      if (pen.row != r || pen.col != c) {
        long move = cursor_move_bytes(r, c);
        if (pen.row == r && pen.col > 0 && pen.col < c) {
          // Re-sending the unchanged cells in between may be cheaper.
          Pen bridge = pen;
          long resend = 0;
          for (int k = pen.col; k < c; ++k) resend += send_cell(bridge, after.cells[i - (c - k)]);
          if (resend < move) {
            pen = bridge;
            move = resend;
          }
        }
        out.bytes += move;
        pen.row = r;
        pen.col = c;
      }
      out.bytes += send_cell(pen, after.cells[i]);
    }
  }
  if (after.cursor_visible && (pen.row != after.row || pen.col != after.col) &&
      (out.changed_cells > 0 || before.row != after.row || before.col != after.col))
    out.bytes += cursor_move_bytes(after.row, after.col);
  if (after.cursor_visible != before.cursor_visible) out.bytes += 6;
  return out;
}

LeastOutput least_first_screen(const ScreenState& after) {
  LeastOutput out = least_output(cleared_terminal(), after);
  out.bytes += 7;
  return out;
}

}  // namespace tb::bench
