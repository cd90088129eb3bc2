#include "booking/movement.h"

#include "booking/booking_screen.h"

namespace tb {
namespace {

// A page of the table is its five rows.
constexpr int kPageHeight = kLastTableRow - kFirstTableRow + 1;

}  // namespace

void line_down(Program& p) {
  MonthRecord& m = p.month;
  if (m.current > booking_count(m) || m.current >= kMaxBookings) return;
  // The page of the booking below, written before the cursor moves there.
  show_page_of_booking(p, m.current + 1);
  show_booking_number(p, m.cursor_row, m.current);
  ++m.current;
  if (m.cursor_row < kLastTableRow)
    ++m.cursor_row;
  else
    draw_booking_rows(p, m.current - (kPageHeight - 1));
}

void line_up(Program& p) {
  MonthRecord& m = p.month;
  show_booking_number(p, m.cursor_row, m.current);
  if (m.current <= 1) return;
  --m.current;
  show_page_number(p);
  if (m.cursor_row > kFirstTableRow)
    --m.cursor_row;
  else
    draw_booking_rows(p, m.current);
}

void page_up(Program& p) {
  MonthRecord& m = p.month;
  int top = top_booking(p);
  for (int k = 0; k < kPageHeight && top > 1; ++k) {
    --top;
    --m.current;
  }
  draw_booking_rows(p, top);
  show_page_number(p);
}

void page_down(Program& p) {
  MonthRecord& m = p.month;
  if (m.current > booking_count(m)) return;
  int top = top_booking(p);
  for (int k = 0; k < kPageHeight && m.current < booking_count(m); ++k) {
    ++top;
    ++m.current;
  }
  draw_booking_rows(p, top);
  show_page_number(p);
}

}  // namespace tb
