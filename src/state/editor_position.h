#pragma once
// Where the booking editor stands in the month: its own position, which the
// month workflow sets before the editor starts and the restart clears.

namespace tb {

struct EditorPosition {
  // The number of the booking under the cursor, counted from 1 as the table
  // shows it: 1 to the booking count + 1, the empty line below the last
  // booking (never above 999); 0 while no month is being edited.
  int current = 0;
  int cursor_row = 11;  // screen row 11 to 15 of the current booking
  // A booking entry took a running balance out of range: only "+" and "-"
  // count until an entry succeeds.
  bool balance_error = false;
};

}  // namespace tb
