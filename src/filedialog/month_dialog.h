#pragma once
// The month file chosen, read and saved through the file selection dialog,
// and the settings written after a save.
#include "state/program.h"

namespace tb {

// The screen behind the month file dialog: row 1 the title padded to 80
// columns and row 25 blank, both in fg on bg; rows 2 to 24 "┼" black on cyan.
void draw_selection_background(Console& con, const Palette& pal, const Bytes& title, int fg,
                               int bg);

// Lets the user pick a month file in the data directory (which the dialog may
// change) and reads it into the cleared month record, setting the month file
// name and path. A file that cannot be opened or holds more than 999 bookings
// brings the file error message and the dialog again. Returns false when the
// user cancelled; the caller then goes back to the restart loop.
bool choose_and_read_month(Program& p);

// Saves the month under a name chosen in the save dialog (normalised to
// ".TRM"), after the overwrite confirmation for an existing file, then writes
// the settings. Returns true when month and settings are on disk (the caller
// goes back to the restart loop), false when the user cancelled the dialog;
// the month in memory is kept. A name or place that cannot be written brings
// the file error message and the dialog again; the old file stays intact.
bool save_month(Program& p);

// Writes the three settings and closes all files, showing the file error
// message and trying again after each Enter until the file is written.
void write_settings(Console& con, const Palette& pal, FileAccess& f, const Settings& settings);

}  // namespace tb
