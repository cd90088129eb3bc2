/*
 * Pins the sixteen colour fields and the window style that make_palette returns, for mode 1 and
 * for a handful of other mode numbers.
 */
#include "state/palette.h"

#include <gtest/gtest.h>

#include <vector>

namespace tb {
namespace {

// Field order is the colour number: cyan stands at index 3, yellow at 14, so one vector comparison
// checks all sixteen.
std::vector<int> colours(const Palette& c) {
  return {c.black,     c.blue,          c.green,     c.cyan,       c.red,         c.magenta,
          c.brown,     c.light_grey,    c.dark_grey, c.light_blue, c.light_green, c.light_cyan,
          c.light_red, c.light_magenta, c.yellow,    c.white};
}

TEST(Palette, ColourModeOneIsTheSixteenTextColours) {
  Palette c = make_palette(1);
  EXPECT_EQ(colours(c), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(c.window_style, 2);
}

TEST(Palette, EveryOtherModeIsMonochrome) {
  const std::vector<int> mono{0, 0, 0, 7, 0, 0, 7, 7, 7, 15, 15, 15, 15, 15, 15, 15};
  for (int mode : {0, 2, -1, 3, 32767}) {
    Palette c = make_palette(mode);
    EXPECT_EQ(colours(c), mono) << mode;
    EXPECT_EQ(c.window_style, -2) << mode;
  }
}

}  // namespace
}  // namespace tb
