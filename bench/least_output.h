#pragma once
// The least number of bytes a terminal must be sent to turn one screen into
// another: the estimate the measured terminal output is compared with.
//
// Estimate, for an ANSI terminal with 16 colours and UTF-8:
// - every changed cell costs its character in UTF-8 (1 to 3 bytes);
// - a run of changed cells starts with one cursor move "ESC [ r ; c H"
//   (4 bytes plus the digits), unless it starts where the terminal's cursor
//   already stands (where the screen before left it, or just behind the cell
//   sent last), or re-sending the unchanged cells between it and the run
//   before on the same row is cheaper than the move;
// - a cell whose attribute differs from the cell sent before it costs one
//   colour sequence "ESC [ fg ; bg m" naming only what changed (2 bytes for
//   each colour, 1 for blink on, 2 for blink off, ";" between, 3 around);
//   the first cell sent always names foreground and background, as the
//   terminal's colours are not known;
// - the cursor: one move to its place when it is visible and the last cell
//   sent did not leave it there, and "ESC [ ? 25 h" or "l" (6 bytes) when
//   its visibility changes.
// A first screen is counted from a cleared terminal: "ESC [ H ESC [ 2 J"
// (7 bytes), after which blanks in light grey on black cost nothing and the
// cursor is visible, as a terminal shows it until told otherwise.
#include <array>
#include <cstdint>

#include "platform/terminal/screen.h"

namespace tb::bench {

struct ScreenState {
  std::array<uint16_t, kRows * kCols> cells{};
  int row = 1;
  int col = 1;
  bool cursor_visible = false;
};

ScreenState state_of(const Screen& s);
// A cleared terminal: blanks in light grey on black, cursor visible at 1,1.
ScreenState cleared_terminal();

struct LeastOutput {
  int changed_cells = 0;
  long bytes = 0;
};

LeastOutput least_output(const ScreenState& before, const ScreenState& after);
// From a cleared terminal, the clearing included.
LeastOutput least_first_screen(const ScreenState& after);

}  // namespace tb::bench
