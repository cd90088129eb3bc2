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
// On a monochrome screen every dark colour becomes black and every bright one
// white; cyan, brown and the two greys become light grey. The negative window
// style makes the window shadows light grey so they stand out from black.
constexpr Palette make_palette(int colour_mode) {
  if (colour_mode == 1) return Palette{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 2};
  return Palette{0, 0, 0, 7, 0, 0, 7, 7, 7, 15, 15, 15, 15, 15, 15, 15, -2};
}

}  // namespace tb
