#include "shell/restart.h"

#include "files/fileops.h"
#include "files/settings.h"
#include "fkeys/key_files.h"
#include "shell/questions.h"
#include "shell/start_screen.h"

namespace tb {

// The settings file is not written here: it is only written when a month is
// saved, so the two questions come back at every restart until then.
void restart_sequence(Program& p) {
  clear_month(p.month);
  p.editor = {};
  p.month_changed = false;
  set_text_colour(p.scr, 7, 0);
  clear_screen(p.scr);
  set_cursor(p.scr, 1, 1, false);
  if (!read_settings(p, p)) {
    p.colour_mode = static_cast<int16_t>(adapter_test(p));
    p.printer_type = printer_selection(p);
  }
  // What saves killed in the middle left beside the settings and the months.
  remove_stale_temp_files(p, p.plat.fs.start_dir());
  if (!p.data_dir.empty()) remove_stale_temp_files(p, p.data_dir);
  p.pal = make_palette(p.colour_mode);
  load_standard_key_file(p, p.data_dir, p.fkey_text);
  draw_title_banner(p, p.pal);
}

}  // namespace tb
