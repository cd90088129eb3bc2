/*
 * Keeps pop-up windows as a stack: opening one copies the screen cells under it and its shadow
 * into a shared pool and then draws over them, and closing copies the same cells back. Windows
 * therefore have to close in the reverse order of opening, and close_window acts on the top one
 * alone. Both sides get the saved rectangle from save_area, which is why the record keeps the
 * style unchanged.
 */
#include "window/window.h"

#include <cstdlib>

#include "platform/error.h"

namespace tb {
namespace {

constexpr uint8_t kBlank = 32;
constexpr uint8_t kShade = 177;      // "▒"
constexpr uint8_t kFullBlock = 219;  // "█"
constexpr uint8_t kLowerHalf = 220;  // "▄"
constexpr uint8_t kUpperHalf = 223;  // "▀"

// The rectangle a window saves: the window itself, widened by its shadow.
Rect save_area(const Rect& r, int style) {
  switch (std::abs(style)) {
    case 1:
      return {r.top, r.left - 2, r.height + 1, r.width + 2};
    case 2:
      return {r.top, r.left, r.height + 1, r.width + 2};
    default:
      return r;
  }
}

Rect area_of(const WindowRecord& w) { return {w.top, w.left, w.height, w.width}; }

void draw_shadow(Screen& s, const Rect& r, int style) {
  // Monochrome screens ask for a grey shadow: black would vanish on black.
  uint8_t attr = style < 0 ? 7 : 0;
  switch (std::abs(style)) {
    case 1:
      QFILL(s, {r.top + 1, r.left - 2, r.height - 1, 2}, kShade, attr);
      QFILL(s, {r.top + r.height, r.left - 2, 1, r.width}, kShade, attr);
      break;
    // The shadow starts one row down and ends two columns to the right, just inside the extra row
    // and columns that save_area adds.
    case 2:
      QFILL(s, {r.top + 1, r.left + r.width, r.height - 1, 2}, kShade, attr);
      QFILL(s, {r.top + r.height, r.left + 2, 1, r.width}, kShade, attr);
      break;
    default:
      break;
  }
}

}  // namespace

// Forgets open windows without putting their cells back on the screen.
void init_windows(WindowStack& w) { w = WindowStack{}; }

// For fg from 16 up, the extra 112 turns the 16 into 128, the top bit: 20 on 1 gives 20 + 16 + 112
// = 148, which is 128 + 16 + 4.
uint8_t cell_attribute(int fg, int bg) {
  return static_cast<uint8_t>(fg + 16 * bg + (fg >= 16 ? 112 : 0));
}

void QFILL(Screen& s, const Rect& r, uint8_t ch, uint8_t attr) {
  uint16_t cell = make_cell(ch, attr);
  for (int row = r.top; row < r.top + r.height; ++row)
    for (int c = r.left; c < r.left + r.width; ++c) put_cell(s, row, c, cell);
}

// Goes row by row, the order in which QREST reads back; dest needs room for r.cells() entries.
void QSAVE(const Screen& s, const Rect& r, uint16_t* dest) {
  for (int row = r.top; row < r.top + r.height; ++row)
    for (int c = r.left; c < r.left + r.width; ++c) *dest++ = get_cell(s, row, c);
}

void QREST(Screen& s, const Rect& r, const uint16_t* src) {
  for (int row = r.top; row < r.top + r.height; ++row)
    for (int c = r.left; c < r.left + r.width; ++c) put_cell(s, row, c, *src++);
}

void draw_framed_box(Screen& s, const Rect& r, uint8_t attr, int frame) {
  if (r.height <= 2 || r.width <= 2) return;
  QFILL(s, r, kBlank, attr);
  if (frame < 1 || frame > 4) return;
  bool solid = frame == 2 || frame == 4;
  QFILL(s, {r.top, r.left, 1, r.width}, solid ? kFullBlock : kUpperHalf, attr);
  QFILL(s, {r.top + r.height - 1, r.left, 1, r.width}, solid ? kFullBlock : kLowerHalf, attr);
  // The sides come after the top and bottom rows, so frames 3 and 4 have full blocks at the
  // corners.
  if (frame >= 3) {
    QFILL(s, {r.top, r.left, r.height, 1}, kFullBlock, attr);
    QFILL(s, {r.top, r.left + r.width - 1, r.height, 1}, kFullBlock, attr);
  }
}

void open_window(Console& con, const Rect& r, const WindowLook& look) {
  WindowStack& w = con.windows;
  uint8_t attr = cell_attribute(look.fg, look.bg);
  Rect area = save_area(r, look.style);
  int k = w.count + 1;
  int start = w.reserve_end[k - 1];
  // A slot reserves twice the saved cells plus one, while QSAVE fills only the first half: a 13 by
  // 52 window of style 2 saves 14 * 54 = 756 cells and, from start 0, ends at 1513.
  int end = start + 2 * area.cells() + 1;
  // The program never nests deeper or asks for more pool than it has; a call
  // that would is a fault of the caller, refused before anything changes.
  if (k > kMaxWindows || end > kPoolCells) throw SystemError{kSubscriptOutOfRange};
  w.reserve_end[k] = static_cast<int16_t>(end);
  w.rec[k] = WindowRecord{static_cast<int16_t>(r.top),    static_cast<int16_t>(r.left),
                          static_cast<int16_t>(r.height), static_cast<int16_t>(r.width),
                          static_cast<int16_t>(attr),     static_cast<int16_t>(look.style),
                          static_cast<int16_t>(start)};
  w.count = k;
  // Has to come before the drawing, or closing would put the window itself back.
  QSAVE(con.scr, area, &w.pool[start]);
  draw_framed_box(con.scr, r, attr, look.frame);
  draw_shadow(con.scr, r, look.style);
}

void close_window(Console& con) {
  WindowStack& w = con.windows;
  if (w.count == 0) {
    write_text(con.scr, cp("NO WINDOW TO REMOVE"));
    new_line(con.scr);
    return;
  }
  const WindowRecord& r = w.rec[w.count];
  QREST(con.scr, save_area(area_of(r), r.style), &w.pool[r.pool_start]);
  --w.count;
}

void clear_window_inside(Console& con) {
  const WindowRecord& r = top_window(con);
  QFILL(con.scr, {r.top + 1, r.left + 1, r.height - 2, r.width - 2}, kBlank,
        static_cast<uint8_t>(r.attr));
}

// With no window open this is rec[0], which open_window never writes; it stays all zero, so window
// offsets are then plain screen positions.
const WindowRecord& top_window(const Console& con) { return con.windows.rec[con.windows.count]; }

}  // namespace tb
