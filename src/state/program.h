#pragma once
// Everything the program keeps for the whole run, in one plain struct owned by
// the program entry and handed by reference to the code that uses it. It is
// built on the parts the lower layers work on, so a function of theirs takes
// a Program as the part it needs: the console (screen, keyboard, window
// stack) of the window routines, the file access (DOS file system, I/O error
// flag) of the file functions and the settings of the settings file.
#include <array>
#include <string>

#include "files/fileops.h"
#include "files/month.h"
#include "files/settings.h"
#include "platform/platform.h"
#include "state/editor_position.h"
#include "state/palette.h"
#include "window/window.h"

namespace tb {

// The nine texts that F1 to F9 insert into a booking text.
using FunctionKeyTexts = std::array<Bytes, 9>;

struct Program : Console, FileAccess, Settings {
  explicit Program(Platform& platform) : Console(platform), FileAccess{platform.fs} {}

  MonthRecord month;
  EditorPosition editor;       // the booking editor's place in the month
  bool month_changed = false;  // the month has changes not yet saved (emergency save)
  // Where the month in the editor belongs: the data directory as the editor
  // started, in full ("C:\KASSE\"); its emergency save goes there, whatever
  // a file dialog has shown since.
  Bytes month_dir;
  Palette pal{};
  FunctionKeyTexts fkey_text{};
  Bytes month_file_name;
  Bytes month_file_path;
  Bytes version;
  Bytes editor_exit_keys;   // Enter, F1..F10, Esc
  Bytes fatal_report;       // "System Fehler  24 " once a fatal error has ended the run
  std::string fatal_cause;  // its cause in words (UTF-8), for the line after the report
  // Each printout of the run that was not delivered and why, in lines
  // (UTF-8) for standard error once the screen is gone: the screen itself
  // only says that the paper did not come.
  std::string print_report;
};

}  // namespace tb
