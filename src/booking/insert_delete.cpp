#include "booking/insert_delete.h"

#include "booking/booking_screen.h"
#include "booking/booking_texts.h"
#include "booking/editor_commands.h"
#include "booking/entry.h"

namespace tb {

bool insert_booking(Program& p) {
  MonthRecord& m = p.month;
  const EditorPosition& pos = p.editor;
  clear_status(p);
  show_status(p, booking_text::kStatusInsert);
  if (pos.current > booking_count(m) || booking_count(m) >= kMaxBookings) return false;
  // An empty booking takes the current number; the bookings from it on move
  // one number up.
  m.bookings.insert(m.bookings.begin() + (pos.current - 1), Booking{});
  draw_booking_rows(p, top_booking(p));
  blank_booking_row(p, pos.cursor_row);
  EditorCommand kind = EditorCommand::kNone;
  while (kind != EditorCommand::kExpense && kind != EditorCommand::kIncome)
    kind = read_editor_command(p);
  return booking_entry(p, kind) == EntryResult::kSaved;
}

void delete_booking(Program& p) {
  MonthRecord& m = p.month;
  const EditorPosition& pos = p.editor;
  if (pos.current < 1 || pos.current > booking_count(m)) return;
  const auto deleted = m.bookings.begin() + (pos.current - 1);
  for (auto later = deleted + 1; later != m.bookings.end(); ++later)
    if (!balance_in_range(int64_t{later->balance} - deleted->amount)) return;
  // The bookings behind it move one number down.
  m.bookings.erase(deleted);
  p.month_changed = true;
  recompute_balances(p);
}

}  // namespace tb
