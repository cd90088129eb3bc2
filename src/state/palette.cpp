#include "state/palette.h"

namespace tb {

// On a monochrome screen every dark colour becomes black and every bright one
// white; cyan, brown and the two greys become light grey. The negative window
// style makes the window shadows light grey so they stand out from black.
Palette make_palette(int colour_mode) {
  if (colour_mode == 1) return Palette{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 2};
  return Palette{0, 0, 0, 7, 0, 0, 7, 7, 7, 15, 15, 15, 15, 15, 15, 15, -2};
}

}  // namespace tb
