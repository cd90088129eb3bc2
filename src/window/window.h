#pragma once
// The window stack: framed pop-up windows with shadows over a fixed save pool,
// and the block routines QFILL, QSAVE and QREST on the screen cells.
#include <array>
#include <cstdint>

#include "platform/screen.h"

namespace tb {

struct Program;

constexpr int kMaxWindows = 2;
constexpr int kPoolCells = 3501;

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

void init_windows(WindowStack& w);

// Cell attribute of a colour pair: f + 16 b, plus 112 when f >= 16.
uint8_t cell_attribute(int fg, int bg);

void QFILL(Screen& s, int top, int left, int height, int width, uint8_t ch, uint8_t attr);
void QSAVE(const Screen& s, int top, int left, int height, int width, uint16_t* dest);
void QREST(Screen& s, int top, int left, int height, int width, const uint16_t* src);

void draw_framed_box(Screen& s, int top, int left, int height, int width, uint8_t attr, int frame);

void open_window(Program& p, int top, int left, int height, int width, int fg, int bg, int frame,
                 int style);
void close_window(Program& p);  // "NO WINDOW TO REMOVE" when none is open
void clear_window_inside(Program& p);
const WindowRecord& top_window(const Program& p);

}  // namespace tb
