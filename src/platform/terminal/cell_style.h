#pragma once
// How a terminal shows a cell's DOS attribute: a colour pair and the flags
// bold, blink and reverse, for terminals of 8, 16 (or more) colours and for
// those without colours. Apart from the terminal, so it can be checked
// without one; the terminal sets up the pairs and sends the cells.
#include <cstdint>

namespace tb {

enum class ColourDepth {
  kMonochrome,  // no colours: reverse where the background is the brighter, bold
  kEight,       // 8 colours: the bright foregrounds bold
  kSixteen,     // 16 or more colours with a pair for every combination
};

// The depth of a terminal from what curses reports of it.
ColourDepth colour_depth(bool has_colours, int colours, int colour_pairs);

struct CellStyle {
  // The colour pair; 0 is the terminal's own, light grey on black, which it
  // returns to after every update, so the most common cells cost no colour
  // sequences at all. Also where the terminal has no pair for the cell.
  int pair = 0;
  int fg = 7;  // ANSI colours the pair is set up with
  int bg = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellStyle&) const = default;
};

// The style of a cell with the attribute attr (bits 0-3 foreground, 4-6
// background, 7 blink) on a terminal of that depth with colour_pairs pairs.
CellStyle cell_style(uint8_t attr, ColourDepth depth, int colour_pairs);

}  // namespace tb
