/*
 * Inserts or removes a booking by shifting the month's five parallel arrays together, so that a
 * number means the same booking in each. Inserting leaves the values to booking_entry; deleting
 * tests the later balances first and recomputes them last.
 */
#include "booking/insert_delete.h"

#include <algorithm>

#include "booking/booking_screen.h"
#include "booking/booking_texts.h"
#include "booking/editor_commands.h"
#include "booking/entry.h"

namespace tb {
namespace {

// Elements p .. last - 1 move one place up; the last one is dropped.
template <typename Array>
void open_at(Array& a, int p) {
  // Runs from the back because the ranges overlap: with p = 3, element 4 goes to 5 before 3 goes
  // to 4.
  std::move_backward(a.begin() + p, a.begin() + kMaxBookings, a.begin() + kMaxBookings + 1);
  a[static_cast<size_t>(p)] = {};
}

// Elements p + 1 .. last move one place down; the last one becomes empty.
template <typename Array>
void close_at(Array& a, int p) {
  std::move(a.begin() + p + 1, a.begin() + kMaxBookings + 1, a.begin() + p);
  a[kMaxBookings] = {};
}

}  // namespace

bool insert_booking(Program& p) {
  MonthRecord& m = p.month;
  clear_status(p);
  show_status(p, booking_text::kStatusInsert);
  if (m.current > m.count || m.count >= kMaxBookings) return false;
  // Raised here, so booking_entry finds the booking inside the count and does not append.
  ++m.count;
  int n = m.current;
  open_at(m.amount, n);
  open_at(m.account, n);
  open_at(m.balance, n);
  open_at(m.day, n);
  open_at(m.text, n);
  draw_booking_rows(p, top_booking(p));
  blank_booking_row(p, m.cursor_row);
  EditorCommand kind = EditorCommand::kNone;
  while (kind != EditorCommand::kExpense && kind != EditorCommand::kIncome)
    kind = read_editor_command(p);
  return booking_entry(p, kind) == EntryResult::kSaved;
}

void delete_booking(Program& p) {
  MonthRecord& m = p.month;
  int n = m.current;
  // Tested before anything moves: without an income of 500, a later balance of 300 would become
  // -200, so nothing is deleted.
  for (int j = n + 1; j <= m.count; ++j)
    if (!balance_in_range(int64_t{m.balance[j]} - m.amount[n])) return;
  if (n > m.count || n < 1) return;
  close_at(m.amount, n);
  close_at(m.account, n);
  close_at(m.balance, n);
  close_at(m.day, n);
  close_at(m.text, n);
  --m.count;
  p.month_changed = true;
  recompute_balances(p);
}

}  // namespace tb
