/*
 * Draws the nine function-key texts in the panel and in the window's list, and runs the window's
 * menu. Both views cut the texts for display only; the table keeps them whole. A visit handles one
 * choice: the window is drawn, a key is awaited, and the table goes to the editor or a key file
 * function. Each branch closes the window before the panel is redrawn.
 */
#include "fkeys/fkey_window.h"

#include <string>

#include "fkeys/fkey_editor.h"
#include "fkeys/key_files.h"
#include "platform/terminal/keys.h"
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
constexpr int kListLabelCol = 47;
constexpr int kChoicesCol = 45;

// Text n (1 to 9) of the table.
const Bytes& text_of_key(const FunctionKeyTexts& texts, int n) {
  return texts[static_cast<size_t>(n - 1)];
}

// The keys run down three rows, then on to the next column: n = 5 gives row 18 + 4 % 3 = 19 and
// column 4 + 25 * 1 = 29. The cell is blanked first, so a shorter new text leaves no rest of the
// old one. The "F" then replaces the leading blank of " 5 =", and the text fills the cell's last
// 20 columns, 34 to 53.
void show_panel_cell(Console& con, const Palette& pal, const FunctionKeyTexts& texts, int n) {
  int row = kPanelFirstRow + (n - 1) % 3;
  int col = kPanelFirstCol + kPanelCellWidth * ((n - 1) / 3);
  print_at(con, row, col, Bytes(kPanelCellWidth, ' '), pal.light_grey, pal.red);
  print_at(con, row, col, cp(" ") + std::to_string(n) + cp(" ="), pal.white, pal.red);
  print_at(con, row, col, cp("F"), pal.white, pal.red);
  print_at(con, row, col + 5, fkey_text_shown(text_of_key(texts, n)), pal.light_grey, pal.red);
}

// The nine texts with their key names, one per window row from row 6.
void show_list(Console& con, const Palette& pal, const FunctionKeyTexts& texts) {
  QFILL(con.scr, {kFkeyFirstRow, kFkeyTextFirstCol, 9, 15}, ' ',
        cell_attribute(pal.black, pal.cyan));
  for (int n = 1; n <= 9; ++n) {
    // "F1 = " takes five cells from column 47, so the text begins at column 52, exactly where the
    // editor puts its field.
    Bytes line = cp("F") + std::to_string(n) + cp(" = ") + fkey_text_shown(text_of_key(texts, n));
    print_at(con, kFkeyFirstRow + n - 1, kListLabelCol, line, pal.black, pal.cyan);
  }
}

// The choices must stay within rows 16 to 20 and 28 columns from column 45, the area
// edit_fkey_texts blanks; the second one uses the full width.
void show_choices(Console& con, const Palette& pal) {
  print_at(con, 16, kChoicesCol, cp("1 = Tastenbelegung ändern"), pal.black, pal.cyan);
  print_at(con, 18, kChoicesCol, cp("2 = Tastenbelegung speichern"), pal.black, pal.cyan);
  print_at(con, 20, kChoicesCol, cp("3 = Tastenbelegung laden"), pal.black, pal.cyan);
}

}  // namespace

void draw_fkey_panel(Console& con, const Palette& pal, const FunctionKeyTexts& texts) {
  for (int n = 1; n <= 9; ++n) show_panel_cell(con, pal, texts, n);
}

void function_key_window(Program& p) {
  const Palette& pal = p.pal;
  // Every visit starts without a key file name, so the dialogs propose none.
  Bytes key_file_name;

  open_window(p, kWindow, {pal.light_blue, pal.cyan, kFrameStyle, pal.window_style});
  border_text(p, kBorderTopCentre, cp(" Funktionstastenbelegung "), pal.white, pal.black);
  border_text(p, kBorderBottomCentre, cp(" Zurück mit Esc "), pal.white, pal.black);
  show_list(p, pal, p.fkey_text);
  show_choices(p, pal);

  switch (wait_key(p, cp("123") + key::kEsc)) {
    case 1:
      edit_fkey_texts(p, pal, p.fkey_text);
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
  // Needed after every choice, as editing or loading may have changed the texts.
  draw_fkey_panel(p, pal, p.fkey_text);
}

}  // namespace tb
