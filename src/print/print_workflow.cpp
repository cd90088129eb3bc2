// Main-menu choice "3": the cash statement of a month chosen from its file.
#include "files/monthfile.h"
#include "print/statement.h"
#include "shell/workflows.h"
#include "window/text.h"
#include "window/window.h"

namespace tb {

void print_workflow(Program& p) {
  const Palette& c = p.pal;
  draw_selection_background(p, cp("   Tarumbello ausdrucken"), c.white, c.red);
  // The month in memory is never printed: always the one read from its file.
  if (!choose_and_read_month(p)) return;

  open_window(p, 10, 15, 5, 50, c.yellow, c.black, 3, c.window_style);
  print_centred_in_window(p, 2, cp("Bitte warten es wird gedruckt"), c.yellow, c.black);

  // 24 (no answer) is fatal; 57 only raises the I/O error flag.
  if (int error = p.plat.print_job(cash_statement(p.month, p.printer_type))) raise_error(p, error);

  close_window(p);
}

}  // namespace tb
