#include "print/print_workflow.h"

#include <string>

#include "filedialog/messages.h"
#include "filedialog/month_dialog.h"
#include "files/statement_source.h"
#include "platform/error.h"
#include "print/statement.h"
#include "window/text.h"
#include "window/window.h"

namespace tb {

void print_workflow(Program& p) {
  const Palette& pal = p.pal;
  draw_selection_background(p, pal, cp("   Tarumbello ausdrucken"), pal.white, pal.red);
  // The month in memory is never printed: always the one read from its file.
  if (!choose_and_read_month(p)) return;

  open_window(p, {10, 15, 5, 50}, {pal.yellow, pal.black, 3, pal.window_style});
  print_centred_in_window(p, 2, cp("Bitte warten es wird gedruckt"), pal.yellow, pal.black);

  // 24 (no answer) is fatal, under the waiting window; 57 only raises the I/O
  // error flag, and the user is told that the paper did not come.
  PrintJob job = statement_job(p.month, p.printer_type, p.month_file_name);
  job.source = statement_source(p, p.month_file_path);
  const PrintResult printed = p.plat.print_job(job);
  if (is_file_error(printed.error))
    p.print_report += std::string(p.print_report.empty() ? "" : "\n") + "tarumbello: \"" +
                      to_utf8(p.month_file_name) + "\" nicht gedruckt (Fehler " +
                      std::to_string(printed.error) + "): " + printed.cause;
  if (printed.error) raise_error(p, printed.error, printed.cause);

  close_window(p);
  if (printed.error) file_error_message(p, pal);
}

}  // namespace tb
