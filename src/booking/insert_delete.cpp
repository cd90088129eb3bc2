/*
 * Changes the number of bookings in the middle of the month and brings the table and balances back
 * in line. Inserting leaves the balances to booking_entry, while deleting recomputes them itself.
 */
#include "booking/insert_delete.h"

#include "booking/booking_screen.h"
#include "booking/booking_texts.h"
#include "booking/editor_commands.h"
#include "booking/entry.h"

namespace tb {

bool insert_booking(Program& p) {
  const Palette& pal = p.pal;
  MonthRecord& m = p.month;
  const EditorPosition& pos = p.editor;
  clear_status(p, pal);
  show_status(p, pal, booking_text::kStatusInsert);
  // Nothing is inserted on the empty line, where plain entry appends anyway, or in a full month.
  if (pos.current > booking_count(m) || booking_count(m) >= kMaxBookings) return false;
  // An empty booking takes the current number; the bookings from it on move
  // one number up.
  m.bookings.insert(m.bookings.begin() + (pos.current - 1), Booking{});
  draw_booking_rows(p, pal, m, top_booking(pos));
  blank_booking_row(p, pal, pos.cursor_row);
  EditorCommand kind = EditorCommand::kNone;
  while (kind != EditorCommand::kExpense && kind != EditorCommand::kIncome)
    kind = read_editor_command(p, pal, pos.cursor_row);
  return booking_entry(p, kind) == EntryResult::kSaved;
}

bool delete_booking(Console& con, const Palette& pal, MonthRecord& m, EditorPosition& pos) {
  if (pos.current < 1 || pos.current > booking_count(m)) return false;
  const auto deleted = m.bookings.begin() + (pos.current - 1);
  // Later balances include the deleted amount. Removing an income of 500 before a balance of 300
  // would leave -200, so the deletion is refused while the month is still unchanged.
  for (auto later = deleted + 1; later != m.bookings.end(); ++later)
    if (!balance_in_range(int64_t{later->balance} - deleted->amount)) return false;
  // The bookings behind it move one number down.
  m.bookings.erase(deleted);
  // pos.current now names the booking that moved up, the first whose balance is out of date.
  recompute_balances(con, pal, m, pos);
  return true;
}

}  // namespace tb
