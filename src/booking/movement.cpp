/*
 * Moves the cursor through the month by line or by page, keeping the current booking, cursor row,
 * table and page number in step.
 */
#include "booking/movement.h"

#include "booking/booking_screen.h"

namespace tb {
namespace {

// A page of the table is its five rows.
constexpr int kPageHeight = kLastTableRow - kFirstTableRow + 1;

}  // namespace

// The cursor may go one past the last booking, to the empty line, but not past kMaxBookings. On
// the bottom row the table scrolls instead: when current becomes 8, the first row shows 8 - 4 = 4.
void line_down(Console& con, const Palette& pal, const MonthRecord& m, EditorPosition& pos) {
  if (pos.current > booking_count(m) || pos.current >= kMaxBookings) return;
  // The page of the booking below, written before the cursor moves there.
  show_page_of_booking(con, pal, m, pos.current + 1);
  show_booking_number(con, pal, m, pos.cursor_row, pos.current);
  ++pos.current;
  if (pos.cursor_row < kLastTableRow)
    ++pos.cursor_row;
  else
    draw_booking_rows(con, pal, m, pos.current - (kPageHeight - 1));
}

void line_up(Console& con, const Palette& pal, const MonthRecord& m, EditorPosition& pos) {
  // Done before the return, so that the marker disappears at booking 1 too.
  show_booking_number(con, pal, m, pos.cursor_row, pos.current);
  if (pos.current <= 1) return;
  --pos.current;
  show_page_of_booking(con, pal, m, pos.current);
  if (pos.cursor_row > kFirstTableRow)
    --pos.cursor_row;
  else
    draw_booking_rows(con, pal, m, pos.current);
}

// Top and current fall together, so the cursor row stays. From top 4 and current 6, three steps
// lead to 1 and 3.
void page_up(Console& con, const Palette& pal, const MonthRecord& m, EditorPosition& pos) {
  int top = top_booking(pos);
  for (int k = 0; k < kPageHeight && top > 1; ++k) {
    --top;
    --pos.current;
  }
  draw_booking_rows(con, pal, m, top);
  show_page_of_booking(con, pal, m, pos.current);
}

void page_down(Console& con, const Palette& pal, const MonthRecord& m, EditorPosition& pos) {
  if (pos.current > booking_count(m)) return;
  int top = top_booking(pos);
  // Stops at the last booking, not at the empty line: with 5 bookings, top 1 and current 3 become
  // 3 and 5.
  for (int k = 0; k < kPageHeight && pos.current < booking_count(m); ++k) {
    ++top;
    ++pos.current;
  }
  draw_booking_rows(con, pal, m, top);
  show_page_of_booking(con, pal, m, pos.current);
}

}  // namespace tb
