#pragma once
// The month file: header and bookings of one month, one value per line, and
// the choosing, reading and saving of it through the file selection dialog.
#include "shell/state.h"

namespace tb {

// Reads header and bookings from the open file into the cleared month record
// and sets the booking count. Returns false when the file holds more than 999
// bookings; the record then holds the first 999 and must not be used.
bool read_month_file(Program& p, int handle);
// The same into another record m, which the caller has cleared.
bool read_month_file(Program& p, int handle, MonthRecord& m);

// kTooManyBookings: a month file that does not fit the month record.
constexpr int kTooManyBookings = -1;

// Clears m, opens the month file at path, reads it into m and closes all
// files. Returns 0 when it was read whole; else the error number of the
// open (53 not there, 75 no access, ...) or kTooManyBookings, and m is
// cleared.
// kForSave notes the file as read, so that a save will not replace it once
// another program has changed it.
enum class Noting { kNone, kForSave };
int read_month_at(Program& p, const Bytes& path, MonthRecord& m, Noting noting = Noting::kNone);

// The bytes of the month file of a month: header and bookings.
Bytes month_file_bytes(const MonthRecord& m);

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
