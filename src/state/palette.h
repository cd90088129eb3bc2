#pragma once
// The palette: the colour value of each of the sixteen named colours and the
// window style, chosen by the colour mode.

namespace tb {

struct Palette {
  int black, blue, green, cyan, red, magenta, brown, light_grey, dark_grey, light_blue, light_green,
      light_cyan, light_red, light_magenta, yellow, white;
  int window_style;
};

// Colour mode 1 gives the colour palette, any other value the monochrome one.
Palette make_palette(int colour_mode);

}  // namespace tb
