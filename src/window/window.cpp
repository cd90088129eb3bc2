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
struct Area {
  int top, left, height, width;
  int cells() const { return height * width; }
};

Area save_area(int top, int left, int height, int width, int style) {
  switch (std::abs(style)) {
    case 1:
      return {top, left - 2, height + 1, width + 2};
    case 2:
      return {top, left, height + 1, width + 2};
    default:
      return {top, left, height, width};
  }
}

Area save_area(const WindowRecord& r) {
  return save_area(r.top, r.left, r.height, r.width, r.style);
}

void draw_shadow(Screen& s, int top, int left, int height, int width, int style) {
  // Monochrome screens ask for a grey shadow: black would vanish on black.
  uint8_t attr = style < 0 ? 7 : 0;
  switch (std::abs(style)) {
    case 1:
      QFILL(s, top + 1, left - 2, height - 1, 2, kShade, attr);
      QFILL(s, top + height, left - 2, 1, width, kShade, attr);
      break;
    case 2:
      QFILL(s, top + 1, left + width, height - 1, 2, kShade, attr);
      QFILL(s, top + height, left + 2, 1, width, kShade, attr);
      break;
    default:
      break;
  }
}

}  // namespace

void init_windows(WindowStack& w) { w = WindowStack{}; }

uint8_t cell_attribute(int fg, int bg) {
  return static_cast<uint8_t>(fg + 16 * bg + (fg >= 16 ? 112 : 0));
}

void QFILL(Screen& s, int top, int left, int height, int width, uint8_t ch, uint8_t attr) {
  uint16_t cell = make_cell(ch, attr);
  for (int r = top; r < top + height; ++r)
    for (int c = left; c < left + width; ++c) put_cell(s, r, c, cell);
}

void QSAVE(const Screen& s, int top, int left, int height, int width, uint16_t* dest) {
  for (int r = top; r < top + height; ++r)
    for (int c = left; c < left + width; ++c) *dest++ = get_cell(s, r, c);
}

void QREST(Screen& s, int top, int left, int height, int width, const uint16_t* src) {
  for (int r = top; r < top + height; ++r)
    for (int c = left; c < left + width; ++c) put_cell(s, r, c, *src++);
}

void draw_framed_box(Screen& s, int top, int left, int height, int width, uint8_t attr, int frame) {
  if (height <= 2 || width <= 2) return;
  QFILL(s, top, left, height, width, kBlank, attr);
  if (frame < 1 || frame > 4) return;
  bool solid = frame == 2 || frame == 4;
  QFILL(s, top, left, 1, width, solid ? kFullBlock : kUpperHalf, attr);
  QFILL(s, top + height - 1, left, 1, width, solid ? kFullBlock : kLowerHalf, attr);
  if (frame >= 3) {
    QFILL(s, top, left, height, 1, kFullBlock, attr);
    QFILL(s, top, left + width - 1, height, 1, kFullBlock, attr);
  }
}

void open_window(Console& con, int top, int left, int height, int width, int fg, int bg, int frame,
                 int style) {
  WindowStack& w = con.windows;
  uint8_t attr = cell_attribute(fg, bg);
  Area area = save_area(top, left, height, width, style);
  int k = w.count + 1;
  int start = w.reserve_end[k - 1];
  int end = start + 2 * area.cells() + 1;
  // The program never nests deeper or asks for more pool than it has; a call
  // that would is a fault of the caller, refused before anything changes.
  if (k > kMaxWindows || end > kPoolCells) throw SystemError{kSubscriptOutOfRange};
  w.reserve_end[k] = static_cast<int16_t>(end);
  w.rec[k] = WindowRecord{static_cast<int16_t>(top),    static_cast<int16_t>(left),
                          static_cast<int16_t>(height), static_cast<int16_t>(width),
                          static_cast<int16_t>(attr),   static_cast<int16_t>(style),
                          static_cast<int16_t>(start)};
  w.count = k;
  QSAVE(con.scr, area.top, area.left, area.height, area.width, &w.pool[start]);
  draw_framed_box(con.scr, top, left, height, width, attr, frame);
  draw_shadow(con.scr, top, left, height, width, style);
}

void close_window(Console& c) {
  WindowStack& w = c.windows;
  if (w.count == 0) {
    write_text(c.scr, cp("NO WINDOW TO REMOVE"));
    new_line(c.scr);
    return;
  }
  const WindowRecord& r = w.rec[w.count];
  Area area = save_area(r);
  QREST(c.scr, area.top, area.left, area.height, area.width, &w.pool[r.pool_start]);
  --w.count;
}

void clear_window_inside(Console& c) {
  const WindowRecord& r = top_window(c);
  QFILL(c.scr, r.top + 1, r.left + 1, r.height - 2, r.width - 2, kBlank,
        static_cast<uint8_t>(r.attr));
}

const WindowRecord& top_window(const Console& c) { return c.windows.rec[c.windows.count]; }

}  // namespace tb
