#pragma once
// The booking editor of one month: the command loop and its commands.
#include "state/program.h"

namespace tb {

// Runs the command loop on the month in p.month with the editing position set
// by the month workflow. Returns only after the month has been saved; the
// caller then goes back to the restart sequence.
void run_booking_editor(Program& p);

}  // namespace tb
