#pragma once
// The emergency save: a month with changes not yet saved is written to a
// month file of its own when a signal ends the program, so closing the
// terminal or losing the connection loses none of the bookings typed. The
// user opens it with "2" like any month and saves it under its own name.
#include "shell/state.h"

namespace tb {

// Name of the n-th rescue file: RETTUNG.TRM for 0, then RETTUNG1.TRM ..
// RETTUNG9.TRM, RETTUN10.TRM .. RETTU999.TRM (shortened to stay a DOS name).
Bytes rescue_file_name(int n);

// Writes the month in memory as a month file under the first rescue name not
// yet taken in the data directory (the current directory when that cannot be
// written), in the same atomic way as a save; an existing file is never
// overwritten. A booking being typed goes in with what it holds so far; an
// empty line opened for a booking is left out, and the running balances are
// made to follow the amounts. Only files are touched, never the screen, so
// it may run with windows open. Returns the DOS path written, "" when none.
Bytes write_rescue_file(Program& p);

// Called while the program unwinds after a terminating signal: writes the
// rescue file when the signal asks for it and the month has changes not yet
// saved. Returns the DOS path written, "" when none.
Bytes rescue_month(Program& p, int signal);

}  // namespace tb
