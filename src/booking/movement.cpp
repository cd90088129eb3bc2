#include "booking/movement.h"

#include "booking/booking_screen.h"

namespace tb {
namespace {

// A page of the table is its five rows.
constexpr int kPageHeight = kLastTableRow - kFirstTableRow + 1;

}  // namespace

void line_down(Program& p) {
  const MonthRecord& m = p.month;
  EditorPosition& pos = p.editor;
  if (pos.current > booking_count(m) || pos.current >= kMaxBookings) return;
  // The page of the booking below, written before the cursor moves there.
  show_page_of_booking(p, pos.current + 1);
  show_booking_number(p, pos.cursor_row, pos.current);
  ++pos.current;
  if (pos.cursor_row < kLastTableRow)
    ++pos.cursor_row;
  else
    draw_booking_rows(p, pos.current - (kPageHeight - 1));
}

void line_up(Program& p) {
  EditorPosition& pos = p.editor;
  show_booking_number(p, pos.cursor_row, pos.current);
  if (pos.current <= 1) return;
  --pos.current;
  show_page_number(p);
  if (pos.cursor_row > kFirstTableRow)
    --pos.cursor_row;
  else
    draw_booking_rows(p, pos.current);
}

void page_up(Program& p) {
  EditorPosition& pos = p.editor;
  int top = top_booking(p);
  for (int k = 0; k < kPageHeight && top > 1; ++k) {
    --top;
    --pos.current;
  }
  draw_booking_rows(p, top);
  show_page_number(p);
}

void page_down(Program& p) {
  const MonthRecord& m = p.month;
  EditorPosition& pos = p.editor;
  if (pos.current > booking_count(m)) return;
  int top = top_booking(p);
  for (int k = 0; k < kPageHeight && pos.current < booking_count(m); ++k) {
    ++top;
    ++pos.current;
  }
  draw_booking_rows(p, top);
  show_page_number(p);
}

}  // namespace tb
