#include "platform/terminal/cell_style.h"

namespace tb {
namespace {

// ANSI colour number of DOS colours 0 to 7.
constexpr int kAnsiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

ColourDepth colour_depth(bool has_colours, int colours, int colour_pairs) {
  if (!has_colours) return ColourDepth::kMonochrome;
  // Bright colours of their own only where there are pairs for all 128
  // combinations; otherwise bold, as on 8-colour terminals.
  return colours >= 16 && colour_pairs >= 128 ? ColourDepth::kSixteen : ColourDepth::kEight;
}

CellStyle cell_style(uint8_t attr, ColourDepth depth, int colour_pairs) {
  const int fg = attr & 15;
  const int bg = (attr >> 4) & 7;
  CellStyle style;
  style.blink = (attr & 128) != 0;
  if (depth == ColourDepth::kMonochrome) {
    style.reverse = bg > (fg & 7);
    style.bold = fg >= 8;
    return style;
  }
  if (fg == 7 && bg == 0) return style;
  int index;
  int ansi_fg;
  if (depth == ColourDepth::kSixteen) {
    index = fg + 16 * bg;
    ansi_fg = fg < 8 ? kAnsiOfDos[fg] : kAnsiOfDos[fg - 8] + 8;
  } else {
    index = (fg & 7) + 8 * bg;
    ansi_fg = kAnsiOfDos[fg & 7];
    style.bold = fg >= 8;
  }
  // Index 7 is pair 0's light grey on black (white on black: bold on it), so
  // the pair numbers of the other cells close up behind it: the 64 pairs of an
  // 8-colour terminal (xterm, screen, the Linux console) hold every
  // combination, white on light grey included.
  if (index == 7) return style;
  const int pair = index < 7 ? index + 1 : index;
  if (pair >= colour_pairs) return style;  // a terminal with too few pairs: default colours
  style.pair = pair;
  style.fg = ansi_fg;
  style.bg = kAnsiOfDos[bg];
  return style;
}

}  // namespace tb
