#pragma once
// The settings file "TARUM33.INF" in the directory current at start: data
// directory (text line), colour mode and printer type (number lines).
#include <cstdint>

#include "files/fileops.h"

namespace tb {

// The printers of the printer selection, by the number the settings file
// keeps. A file may hold any other number (0 when the line is missing): such
// a printer gets no title line and no reset.
enum class PrinterType : int16_t { kEpsonIbm = 1, kDeskJet = 2, kOther = 3 };

struct Settings {
  Bytes data_dir;  // "" or "C:\DATEN\"; prefix of month files and STANDARD.FTS
  int16_t colour_mode = 0;
  PrinterType printer_type{};
};

// "TARUM33.INF": a bare name, so always the file of the directory current at
// start, which the program never leaves for longer than one file dialog.
Bytes settings_file_name();

// Reads the three settings into s and closes all files. Returns false when
// there is no settings file: the data directory is then empty and the caller
// asks for colour mode and printer type. A file that ends early leaves the
// values it no longer holds as they were.
bool read_settings(FileAccess& f, Settings& s);

// Writes the three settings and closes all files. False, with the I/O error
// flag raised, when the file could not be written whole; the old one is then
// kept.
bool write_settings_file(FileAccess& f, const Settings& s);

}  // namespace tb
