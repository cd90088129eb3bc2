/*
 * Keeps the settings as three lines in one fixed order, data directory, colour mode, printer type,
 * so reading and writing must change together.
 */
#include "files/settings.h"

#include "files/lineformat.h"

namespace tb {

Bytes settings_file_name() { return cp("TARUM33.INF"); }

bool read_settings(FileAccess& f, Settings& s) {
  f.io_error = 0;
  int h;
  if (!open_for_reading(f, settings_file_name(), h)) {
    s.data_dir.clear();
    close_all_files(f);
    return false;
  }
  read_text_field(f, h, s.data_dir);
  read_number_field(f, h, s.colour_mode);
  // Starts from the present value, which stays when the file has no such line.
  auto printer_type = static_cast<int16_t>(s.printer_type);
  read_number_field(f, h, printer_type);
  s.printer_type = static_cast<PrinterType>(printer_type);
  close_all_files(f);
  return true;
}

bool write_settings_file(FileAccess& f, const Settings& s) {
  f.io_error = 0;
  int h;
  if (!open_for_writing(f, settings_file_name(), h)) return false;
  write_text_line(f, h, s.data_dir);
  write_number_line(f, h, s.colour_mode);
  write_number_line(f, h, static_cast<int16_t>(s.printer_type));
  const bool written = f.io_error == 0;
  // The close stands first so that it runs even after a failed line.
  return close_all_files(f) && written;
}

}  // namespace tb
