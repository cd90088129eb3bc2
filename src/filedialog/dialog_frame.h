#pragma once
// The colours of the file selection dialog and its border texts.
#include "platform/cp437/cp437.h"
#include "state/palette.h"

namespace tb {

struct Console;

struct DialogColours {
  int frame;     // window foreground; background of the border texts; the separator row
  int field;     // window background
  int text;      // directory line, "Name:", the name field and the list entries
  int title;     // foreground of the border texts
  int bar_text;  // foreground of the bar, the "Abbruch mit Esc" row and the drive symbol
  int bar;       // background of the same three
};

// The dialog's colours from the palette: brown, green, white, white, black,
// light grey.
DialogColours palette_dialog_colours(const Palette& pal);

// A border text of the top window (position 2 = top, 5 = bottom, centred): 29
// "─" first, which wipes out any earlier text, then the text.
void dialog_border_text(Console& con, int position, const Bytes& text, const DialogColours& c);

// 29 characters of ch centred on a window row (the whole inside width).
void dialog_row_fill(Console& con, int wrow, const Bytes& ch, int fg, int bg);

}  // namespace tb
