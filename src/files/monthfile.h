#pragma once
// The month file: header and bookings of one month, one value per line.
#include "files/fileops.h"
#include "files/month.h"
#include "platform/error.h"

namespace tb {

// Reads header and bookings from the open file into the cleared month record m
// and sets the booking count. Returns false when the file holds more than 999
// bookings; m then holds the first 999 and must not be used.
bool read_month_file(FileAccess& f, int handle, MonthRecord& m);

// Clears m, opens the month file at path, reads it into m and closes all
// files. Returns 0 when it was read whole; else the error number of the
// open (kFileNotFound, kPathFileAccessError, ...) or kTooManyBookings, and
// m is cleared.
// kForSave notes the file as read, so that a save will not replace it once
// another program has changed it.
enum class Noting { kNone, kForSave };
int read_month_at(FileAccess& f, const Bytes& path, MonthRecord& m, Noting noting = Noting::kNone);

// The bytes of the month file of a month: header and bookings.
Bytes month_file_bytes(const MonthRecord& m);

// Writes header and bookings of m to the open file; the I/O error flag tells
// whether every line went out.
void write_month_file(FileAccess& f, int handle, const MonthRecord& m);

}  // namespace tb
