#include "files/settings.h"

#include "files/fileops.h"
#include "files/lineformat.h"
#include "files/messages.h"

namespace tb {

Bytes settings_file_name() { return cp("TARUM33.INF"); }

bool read_settings(Program& p) {
  p.io_error = 0;
  int h;
  if (!open_for_reading(p, settings_file_name(), h)) {
    p.data_dir.clear();
    close_all_files(p);
    return false;
  }
  read_text_field(p, h, p.data_dir);
  read_number_field(p, h, p.colour_mode);
  read_number_field(p, h, p.printer_type);
  close_all_files(p);
  return true;
}

// There is no way to give up: the month has been saved, and its settings must
// reach the file (a write-protected diskette can be freed meanwhile, a full
// disk emptied).
void write_settings(Program& p) {
  for (;;) {
    p.io_error = 0;
    int h;
    if (open_for_writing(p, settings_file_name(), h)) {
      write_text_line(p, h, p.data_dir);
      write_number_line(p, h, p.colour_mode);
      write_number_line(p, h, p.printer_type);
      const bool written = p.io_error == 0;
      if (close_all_files(p) && written) return;
    }
    file_error_message(p);
  }
}

}  // namespace tb
