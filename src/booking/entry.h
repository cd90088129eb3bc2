#pragma once
// Entering one booking in the cursor row, field by field, and the running
// balances that follow from it.
#include <cstdint>

#include "booking/editor_commands.h"
#include "state/program.h"

namespace tb {

enum class EntryResult {
  kBooked,   // the booking stands; the cursor moved on
  kRefused,  // a balance left 0 to 999,999.99: the editor is locked to "+"/"-"
  kSaved,    // the leave prompt after booking 999 saved the month
};

// Booking entry for the current booking; kind is EditorCommand::kIncome or
// EditorCommand::kExpense. On the empty line below the last booking it appends.
EntryResult booking_entry(Program& p, EditorCommand kind);

// Running balances from the current booking to the last one. A balance out of
// range is set to 0, raises the balance error and stops the recomputation;
// otherwise the balance error is cleared and the table redrawn.
void recompute_balances(Console& con, const Palette& pal, MonthRecord& m, EditorPosition& pos);

}  // namespace tb
