#pragma once
// The two questions of a start without settings file: the screen-adapter test
// and the printer selection. They come before the palette is known, so they
// name their colours by number.
#include "files/settings.h"
#include "window/window.h"

namespace tb {

// Six colour bars under a yes/no window; returns the colour mode, 1 or 0.
int adapter_test(Console& con);
// The printer type chosen with 1, 2 or 3.
PrinterType printer_selection(Console& con);

}  // namespace tb
