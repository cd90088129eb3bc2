#pragma once
// The window stack: framed pop-up windows with shadows over a fixed save pool,
// and the block routines QFILL, QSAVE and QREST on the screen cells.
#include <array>
#include <cstdint>

#include "platform/platform.h"
#include "platform/terminal/screen.h"

namespace tb {

constexpr int kMaxWindows = 2;
constexpr int kPoolCells = 3501;

// A rectangle of the screen: its top row and left column (from 1), its
// height in rows and its width in columns.
struct Rect {
  int top = 0, left = 0, height = 0, width = 0;
  int cells() const { return height * width; }
};

// How a window is drawn: its colour pair, its frame (as draw_framed_box) and
// its shadow style (0 none, 1 on the left, 2 on the right; negative for a
// light grey shadow on a monochrome screen).
struct WindowLook {
  int fg = 0, bg = 0;
  int frame = 0;
  int style = 0;
};

struct WindowRecord {
  int16_t top = 0, left = 0, height = 0, width = 0;
  int16_t attr = 0;
  int16_t style = 0;  // the shadow argument given to open, unchanged
  int16_t pool_start = 0;
};

struct WindowStack {
  std::array<uint16_t, kPoolCells> pool{};
  int count = 0;
  std::array<WindowRecord, kMaxWindows + 1> rec{};     // rec[1], rec[2]
  std::array<int16_t, kMaxWindows + 1> reserve_end{};  // R(0) = 0
};

// What the window routines work on: the screen, the keyboard and the window
// stack. The program's state is built on it.
struct Console {
  explicit Console(Platform& platform) : plat(platform), scr(platform.screen) {}

  Platform& plat;
  Screen& scr;
  WindowStack windows;
};

void init_windows(WindowStack& w);

// Cell attribute of a colour pair: f + 16 b, plus 112 when f >= 16.
uint8_t cell_attribute(int fg, int bg);

void QFILL(Screen& s, const Rect& r, uint8_t ch, uint8_t attr);
void QSAVE(const Screen& s, const Rect& r, uint16_t* dest);
void QREST(Screen& s, const Rect& r, const uint16_t* src);

void draw_framed_box(Screen& s, const Rect& r, uint8_t attr, int frame);

void open_window(Console& con, const Rect& r, const WindowLook& look);
void close_window(Console& con);  // "NO WINDOW TO REMOVE" when none is open
void clear_window_inside(Console& con);
const WindowRecord& top_window(const Console& con);

}  // namespace tb
