#pragma once
// The emergency save: a month with changes not yet saved is written to a
// month file of its own when a signal ends the program, so closing the
// terminal or losing the connection loses none of the bookings typed. The
// user opens it with "2" like any month and saves it under its own name.
#include <string>

#include "files/fileops.h"
#include "files/month.h"
#include "platform/platform.h"

namespace tb {

// Name of the n-th rescue file: RETTUNG.TRM for 0, then RETTUNG1.TRM ..
// RETTUNG9.TRM, RETTUN10.TRM .. RETTU999.TRM (shortened to stay a DOS name).
Bytes rescue_file_name(int n);

// Writes month as a month file under the first rescue name not yet taken, in
// month_dir, the directory of the month in the editor, or in the folder
// current at start when that cannot be written; whatever a file dialog shows
// at that moment does not matter. It is written in the same safe way as a
// save, and no existing file is ever replaced, not even one that another
// instance writes under the same name at the same moment. A booking being
// typed goes in with what it holds so far; an empty line opened for a booking
// is left out, and the running balances are made to follow the amounts. Only
// files are touched, never the screen, so it may run with windows open; the
// change log has it at the time now. Returns the line for standard error
// (UTF-8): where the month went, or that it could not be written and why.
std::string write_rescue_file(FileAccess& f, const MonthRecord& month, const Bytes& month_dir,
                              const Moment& now);

}  // namespace tb
