#pragma once
// The text screen memory: 25 x 80 cells of 16 bits (low byte character in code
// page 437, high byte attribute), the cursor and the current text colour.
// Everything the program shows is written here; a backend presents it.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/cp437/cp437.h"

namespace tb {

constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr std::size_t kCells = std::size_t{kRows} * kCols;

struct Screen {
  std::array<uint16_t, kCells> cells{};
  int row = 1;  // cursor position, 1-based; col 81 means "past column 80"
  int col = 1;
  bool cursor_visible = false;
  int fg = 7;  // current text colour: foreground 0..31 (16..31 blink), background 0..15
  int bg = 0;
  Screen();
};

// Attribute byte of a colour pair: bits 0-3 foreground, 4-6 background (taken
// modulo 8), bit 7 blink for foregrounds 16 to 31.
uint8_t text_attr(int fg, int bg);

inline uint16_t make_cell(uint8_t ch, uint8_t attr) {
  return static_cast<uint16_t>(ch | (attr << 8));
}
inline uint8_t cell_char(uint16_t cell) { return cell & 0xFF; }
inline uint8_t cell_attr(uint16_t cell) { return cell >> 8; }

// Whole-cell access without moving the cursor (for the block routines).
uint16_t get_cell(const Screen& s, int row, int col);
void put_cell(Screen& s, int row, int col, uint16_t cell);

// The screen operations; a position or colour out of range raises error 5.
void set_text_colour(Screen& s, int fg, int bg);
void clear_screen(Screen& s);  // blanks in the current colour, cursor to 1,1
void set_cursor(Screen& s, int row, int col, bool visible);
void show_cursor(Screen& s, bool visible);
void write_text(Screen& s, const Bytes& text);  // from the cursor, current colour
void new_line(Screen& s);                       // scrolls up on row 25
uint8_t read_char(const Screen& s, int row, int col);

}  // namespace tb
