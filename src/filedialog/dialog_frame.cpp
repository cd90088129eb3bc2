/*
 * Draws the dialog's border texts and full-width rows, both built by repeating one character
 * across the inside of the window.
 */
#include "filedialog/dialog_frame.h"

#include "filedialog/dialog_texts.h"
#include "window/text.h"

namespace tb {
namespace {

// The dialog's window has 31 columns; the frame takes one on each side.
constexpr int kInsideWidth = 29;

// An n of zero or less gives an empty text.
Bytes repeated(const Bytes& ch, int n) {
  Bytes out;
  for (int i = 0; i < n; ++i) out += ch;
  return out;
}

}  // namespace

DialogColours palette_dialog_colours(const Palette& pal) {
  return {pal.brown, pal.green, pal.white, pal.white, pal.black, pal.light_grey};
}

void dialog_border_text(Console& con, int position, const Bytes& text, const DialogColours& c) {
  border_text(con, position, repeated(dialog_text::kBorderLine, kInsideWidth), c.title, c.frame);
  border_text(con, position, text, c.title, c.frame);
}

void dialog_row_fill(Console& con, int wrow, const Bytes& ch, int fg, int bg) {
  print_centred_in_window(con, wrow, repeated(ch, kInsideWidth), fg, bg);
}

}  // namespace tb
