#include "fkeys/fkey_editor.h"

#include "edit/line_editor.h"
#include "window/window.h"

namespace tb {
namespace {

Bytes without_trailing_blanks(Bytes text) {
  auto end = text.find_last_not_of(' ');
  text.erase(end == Bytes::npos ? 0 : end + 1);
  return text;
}

}  // namespace

Bytes fkey_text_shown(const Bytes& text) { return text.substr(0, kFkeyTextWidth); }

void edit_fkey_texts(Console& con, const Palette& pal, FunctionKeyTexts& texts) {
  QFILL(con.scr, {16, 45, 5, 28}, ' ', cell_attribute(pal.black, pal.cyan));
  for (int n = 1; n <= 9; ++n) {
    Bytes& entry = texts[static_cast<size_t>(n - 1)];
    Bytes shown = fkey_text_shown(entry);
    Bytes edited = shown;
    Bytes exit_keys;  // Enter alone
    const EditField field{.row = kFkeyFirstRow + n - 1,
                          .first = kFkeyTextFirstCol,
                          .last = kFkeyTextLastCol,
                          .fg = pal.black,
                          .bg = pal.cyan,
                          .chars = CharClass::kText};
    line_editor(con.plat, field, edited, exit_keys, 1);
    // A field left as it was shown keeps its text whole: a hand-written text
    // longer than the field, or one ending in blanks, survives a mere Enter.
    if (edited != without_trailing_blanks(shown)) entry = edited;
  }
}

}  // namespace tb
