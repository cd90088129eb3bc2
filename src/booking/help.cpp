/*
 * Runs the editor's two dialogs, each of which holds the program until one of its own keys is
 * pressed. The help uses a window of its own, the leave prompt only the status row.
 */
#include "booking/help.h"

#include "booking/booking_screen.h"
#include "booking/booking_texts.h"
#include "filedialog/month_dialog.h"
#include "platform/terminal/keys.h"
#include "window/text.h"
#include "window/window.h"

namespace tb {
namespace {

constexpr int kHelpTextColumn = 2;  // of the help lines in their window

}  // namespace

void key_help_window(Console& con, const Palette& pal) {
  using namespace booking_text;
  open_window(con, {6, 4, 18, 51}, {pal.yellow, pal.cyan, 3, pal.window_style});
  border_text(con, 2, kHelpTitle, pal.white, pal.magenta);
  border_text(con, 5, kHelpFooter, pal.white, pal.magenta);
  for (const HelpLine& line : kHelpLines)
    print_in_window(con, line.line, kHelpTextColumn, cp(line.utf8), pal.black, pal.cyan);
  wait_key(con, key::kEsc);
  close_window(con);
}

// The booking number first replaces the command marker in the cursor row. A save that does not
// succeed brings the prompt back, so Esc remains possible.
bool leave_prompt(Program& p) {
  show_booking_number(p, p.pal, p.month, p.editor.cursor_row, p.editor.current);
  for (;;) {
    show_status(p, p.pal, booking_text::kStatusLeave);
    p.plat.beep();
    int choice = wait_key(p, key::kEsc + "sS");
    clear_status(p, p.pal);
    // Choice 1 is Esc, the first key in the list; both forms of S go on to save.
    if (choice == 1) return false;
    if (save_month(p)) return true;
  }
}

}  // namespace tb
