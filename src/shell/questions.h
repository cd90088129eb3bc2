#pragma once
// The two questions of a start without settings file: the screen-adapter test
// and the printer selection. They come before the palette is known, so they
// name their colours by number.
#include "window/window.h"

namespace tb {

// Six colour bars under a yes/no window; returns the colour mode, 1 or 0.
int adapter_test(Console& con);
// Returns the printer type 1, 2 or 3.
int printer_selection(Console& con);

}  // namespace tb
