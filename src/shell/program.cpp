#include "shell/program.h"

#include "files/picture.h"
#include "files/rescue_file.h"
#include "platform/error.h"
#include "platform/error_text.h"
#include "platform/terminal/end_signals.h"
#include "platform/terminal/keys.h"
#include "print/print_workflow.h"
#include "shell/restart.h"
#include "shell/start_screen.h"
#include "shell/workflows.h"

namespace tb {
namespace {

void prepare(Program& p) {
  init_windows(p.windows);
  p.version = cp("Version 3.3");
  p.editor_exit_keys = editor_exit_keys();
}

// One pass of the restart loop: the restart sequence, the menu and the chosen
// workflow. Returns false when the user chose to end the program.
bool restart_and_dispatch(Program& p) {
  restart_sequence(p);
  // Each workflow returns to the restart loop when it ends.
  switch (main_menu(p, p.pal, p.version)) {
    case '1':
      new_month_workflow(p);
      return true;
    case '2':
      existing_month_workflow(p);
      return true;
    case '3':
      print_workflow(p);
      return true;
    case '4':
      set_text_colour(p.scr, p.pal.light_grey, p.pal.black);
      clear_screen(p.scr);
      return false;
  }
  return true;
}

// The screen is left as it is, so the message stands over whatever the user
// saw when the error came.
void report_fatal_error(Program& p, const SystemError& e) {
  p.plat.fs.close_all();
  p.fatal_report = cp("System Fehler ") + numeric_form(e.number);
  p.fatal_cause = cause_of(e);
  set_cursor(p.scr, 24, 4, p.scr.cursor_visible);
  write_text(p.scr, p.fatal_report);
}

// Called while the program unwinds after a terminating signal: writes the
// rescue file when the signal asks for it and the month has changes not yet
// saved. Returns the line for standard error, "" when nothing was due.
std::string rescue_month(Program& p, int signal) {
  if (!p.month_changed || !rescues_month(signal)) return "";
  return write_rescue_file(p, p.month, p.month_dir, p.plat.now());
}

}  // namespace

int run_program(Program& p) {
  // A folder is read once per step, and anew at the next; once the program
  // is over, at every lookup again.
  p.plat.fs.hold_listings_per_step();
  struct StepsOver {
    DosFs& fs;
    ~StepsOver() { fs.read_listings_anew(); }
  } steps_over{p.plat.fs};
  try {
    prepare(p);
    while (restart_and_dispatch(p)) {
    }
    return 0;
  } catch (const SystemError& e) {
    report_fatal_error(p, e);
    return 1;
  } catch (Terminated& t) {
    // Files only; the caller gives the terminal back, reports and ends.
    const std::string rescued = rescue_month(p, t.signal);
    t.report = p.print_report + (p.print_report.empty() || rescued.empty() ? "" : "\n") + rescued;
    throw;
  }
}

}  // namespace tb
