#pragma once
// Everything the program keeps for the whole run, in one plain struct owned by
// the program entry and handed by reference to the code that uses it.
#include <array>
#include <cstdint>
#include <string>

#include "files/month.h"
#include "platform/platform.h"
#include "shell/palette.h"
#include "window/window.h"

namespace tb {

// The screen, the keyboard and the window stack come from the console the
// window routines work on.
struct Program : Console {
  explicit Program(Platform& platform) : Console(platform) {}

  MonthRecord month;
  bool month_changed = false;  // the month has changes not yet saved (emergency save)
  // Saves also put their changes on record in the change log; the program
  // entry turns it on (the DOS program kept none).
  bool keep_change_log = false;
  // Where the month in the editor belongs: the data directory as the editor
  // started, in full ("C:\KASSE\"); its emergency save goes there, whatever
  // a file dialog has shown since.
  Bytes month_dir;
  // Settings.
  Bytes data_dir;  // "" or "C:\DATEN\"; prefix of month files and STANDARD.FTS
  int16_t colour_mode = 0;
  int16_t printer_type = 0;
  Palette pal{};
  std::array<Bytes, 9> fkey_text{};
  Bytes month_file_name;
  Bytes month_file_path;
  int16_t io_error = 0;
  Bytes version;
  Bytes editor_exit_keys;   // Enter, F1..F10, Esc
  Bytes fatal_report;       // "System Fehler  24 " once a fatal error has ended the run
  std::string fatal_cause;  // its cause in words (UTF-8), for the line after the report
};

// Reports an error of the program's numbering: 52 to 76 raise the I/O error
// flag, every other number is fatal (throws SystemError, carrying the cause).
void raise_error(Program& p, int number, const std::string& cause = "");

// The cause of a fatal error in words when nothing more is known than its number.
std::string error_text(int number);

}  // namespace tb
