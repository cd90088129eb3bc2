/*
 * Draws the nine function-key texts in two places and runs the window in which they are edited,
 * saved or loaded. Both views read the shared table in Program, cut to the field width by
 * fkey_text_shown. A visit opens the window, waits for one key, hands over to the editor or a file
 * dialog if asked, and ends by redrawing the panel from the table.
 */
#include "fkeys/fkey_window.h"

#include <string>

#include "fkeys/fkey_editor.h"
#include "fkeys/key_files.h"
#include "platform/keys.h"
#include "window/text.h"
#include "window/window.h"

namespace tb {
namespace {

constexpr int kPanelFirstRow = 18;
constexpr int kPanelFirstCol = 4;
constexpr int kPanelCellWidth = 25;

constexpr Rect kWindow = {4, 42, 19, 33};
constexpr int kFrameStyle = 3;
constexpr int kBorderTopCentre = 2, kBorderBottomCentre = 5;
// The label "F1 = " takes five columns, so the text starts at column 52, where the edit field
// begins.
constexpr int kListLabelCol = 47;
constexpr int kChoicesCol = 45;

void show_panel_cell(Program& p, int n) {
  const Palette& c = p.pal;
  // Cells run down three rows, then move right: n = 5 gives row 18 + 4 % 3 = 19 and column 4 + 25
  // * (4 / 3) = 29.
  int row = kPanelFirstRow + (n - 1) % 3;
  int col = kPanelFirstCol + kPanelCellWidth * ((n - 1) / 3);
  // Blanks the whole cell first, so a shorter text leaves no rest of the old one; label and text
  // share its 5 + 20 columns.
  print_at(p, row, col, Bytes(kPanelCellWidth, ' '), c.light_grey, c.red);
  print_at(p, row, col, cp(" ") + std::to_string(n) + cp(" ="), c.white, c.red);
  print_at(p, row, col, cp("F"), c.white, c.red);
  print_at(p, row, col + 5, fkey_text_shown(p.fkey_text[n - 1]), c.light_grey, c.red);
}

// The nine texts with their key names, one per window row from row 6.
void show_list(Program& p) {
  const Palette& c = p.pal;
  QFILL(p.scr, {kFkeyFirstRow, kFkeyTextFirstCol, 9, 15}, ' ', cell_attribute(c.black, c.cyan));
  for (int n = 1; n <= 9; ++n) {
    Bytes line = cp("F") + std::to_string(n) + cp(" = ") + fkey_text_shown(p.fkey_text[n - 1]);
    print_at(p, kFkeyFirstRow + n - 1, kListLabelCol, line, c.black, c.cyan);
  }
}

void show_choices(Program& p) {
  const Palette& c = p.pal;
  print_at(p, 16, kChoicesCol, cp("1 = Tastenbelegung ändern"), c.black, c.cyan);
  print_at(p, 18, kChoicesCol, cp("2 = Tastenbelegung speichern"), c.black, c.cyan);
  print_at(p, 20, kChoicesCol, cp("3 = Tastenbelegung laden"), c.black, c.cyan);
}

}  // namespace

void draw_fkey_panel(Program& p) {
  for (int n = 1; n <= 9; ++n) show_panel_cell(p, n);
}

void function_key_window(Program& p) {
  const Palette& c = p.pal;
  // Every visit starts without a key file name, so the dialogs propose none.
  Bytes key_file_name;

  open_window(p, kWindow, {c.light_blue, c.cyan, kFrameStyle, c.window_style});
  border_text(p, kBorderTopCentre, cp(" Funktionstastenbelegung "), c.white, c.black);
  border_text(p, kBorderBottomCentre, cp(" Zurück mit Esc "), c.white, c.black);
  show_list(p);
  show_choices(p);

  switch (wait_key(p, cp("123") + key::kEsc)) {
    case 1:
      edit_fkey_texts(p);
      close_window(p);
      break;
    case 2:
      // The file dialog and its messages must not overlap this window.
      close_window(p);
      save_key_file(p, key_file_name);
      break;
    case 3:
      close_window(p);
      load_key_file(p, key_file_name);
      break;
    default:
      close_window(p);
      break;
  }
  draw_fkey_panel(p);
}

}  // namespace tb
