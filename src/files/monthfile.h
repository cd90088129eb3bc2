#pragma once
// The month file: header and bookings of one month, one value per line, and
// the choosing, reading and saving of it through the file selection dialog.
#include "shell/state.h"

namespace tb {

// Reads header and bookings from the open file into the cleared month record
// and sets the booking count. Returns false when the file holds more than 999
// bookings; the record then holds the first 999 and must not be used.
bool read_month_file(Program& p, int handle);

enum class MonthRead { Read, Unreadable, TooManyBookings };

// Opens the month file at path, reads it into the cleared month record and
// closes all files. A file with more than 999 bookings leaves the record
// cleared again.
MonthRead read_month_at(Program& p, const Bytes& path);

// Writes header and bookings to the open file; the I/O error flag tells
// whether every line went out.
void write_month_file(Program& p, int handle);

// The screen behind the month file dialog: row 1 the title padded to 80
// columns and row 25 blank, both in fg on bg; rows 2 to 24 "┼" black on cyan.
void draw_selection_background(Program& p, const Bytes& title, int fg, int bg);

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

}  // namespace tb
