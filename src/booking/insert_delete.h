#pragma once
// Inserting an empty booking before the current one and deleting the current
// booking; both renumber the bookings behind it.
#include "state/program.h"

namespace tb {

// Inserts an empty booking at the current booking and runs its booking entry
// (only "+" or "-" answer). Returns true when that entry saved the month.
bool insert_booking(Program& p);

// Deletes the current booking unless a later balance would leave 0 to
// 999,999.99; then recomputes the balances behind it. True when it was
// deleted.
bool delete_booking(Console& con, const Palette& pal, MonthRecord& m, EditorPosition& pos);

}  // namespace tb
