#include "booking/help.h"

#include "booking/booking_screen.h"
#include "booking/booking_texts.h"
#include "filedialog/month_dialog.h"
#include "platform/keys.h"
#include "window/text.h"
#include "window/window.h"

namespace tb {

void key_help_window(Program& p) {
  using namespace booking_text;
  const Palette& c = p.pal;
  open_window(p, {6, 4, 18, 51}, {c.yellow, c.cyan, 3, c.window_style});
  border_text(p, 2, kHelpTitle, c.white, c.magenta);
  border_text(p, 5, kHelpFooter, c.white, c.magenta);
  for (const HelpLine& line : kHelpLines)
    print_in_window(p, line.line, 2, cp(line.utf8), c.black, c.cyan);
  wait_key(p, key::kEsc);
  close_window(p);
}

bool leave_prompt(Program& p) {
  show_booking_number(p, p.editor.cursor_row, p.editor.current);
  for (;;) {
    show_status(p, booking_text::kStatusLeave);
    p.plat.beep();
    int choice = wait_key(p, key::kEsc + "sS");
    clear_status(p);
    if (choice == 1) return false;
    if (save_month(p)) return true;
  }
}

}  // namespace tb
