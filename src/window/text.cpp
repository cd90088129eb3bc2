/*
 * Turns positions that are centred or relative to the top window into screen positions and passes
 * them to print_at, which sets colour and cursor before it writes. Window offsets count from the
 * frame, so row 0 and column 0 are the frame itself. The top window is looked up at each call, so
 * text goes to the window opened last.
 */
#include "window/text.h"

#include "platform/terminal/screen.h"
#include "window/window.h"

namespace tb {
namespace {

// Integer division truncates towards zero; the negative branch rounds down instead, so -3 gives -2
// and not -1.
int floor_half(int n) { return n >= 0 ? n / 2 : -((1 - n) / 2); }

}  // namespace

int centre_column(int first, int last, int length) {
  // Twice the exact start column, so a half can be settled in whole numbers.
  int twice = 2 * first + (last - first + 1 - length);
  // Columns 1 to 79 and length 34 give twice = 47 and start 23, raised to 24; length 36 gives 45
  // and 22, which stays.
  int start = floor_half(twice);
  if (twice % 2 != 0 && start % 2 != 0) ++start;  // a tie goes to the even column
  return start;
}

void print_at(Console& con, int row, int col, const Bytes& text, int fg, int bg) {
  set_text_colour(con.scr, fg, bg);
  set_cursor(con.scr, row, col, false);
  write_text(con.scr, text);
}

void print_centred(Console& con, int row, int first, int last, const Bytes& text, int fg, int bg) {
  print_at(con, row, centre_column(first, last, static_cast<int>(text.size())), text, fg, bg);
}

void print_in_window(Console& con, int wrow, int wcol, const Bytes& text, int fg, int bg) {
  const WindowRecord& w = top_window(con);
  print_at(con, w.top + wrow, w.left + wcol, text, fg, bg);
}

void print_centred_in_window(Console& con, int wrow, const Bytes& text, int fg, int bg) {
  const WindowRecord& w = top_window(con);
  print_centred(con, w.top + wrow, w.left, w.left + w.width - 1, text, fg, bg);
}

void border_text(Console& con, int position, const Bytes& text, int fg, int bg) {
  const WindowRecord& w = top_window(con);
  int n = static_cast<int>(text.size());
  // Positions 1 to 3 lie in the top frame row, 4 to 6 in the bottom one; other numbers print
  // nothing.
  int row = position <= 3 ? w.top : w.top + w.height - 1;
  switch (position) {
    case 1:
    case 4:
      print_at(con, row, w.left + 2, text, fg, bg);
      break;
    case 2:
    case 5:
      print_centred(con, row, w.left, w.left + w.width - 1, text, fg, bg);
      break;
    case 3:
    case 6:
      // One frame cell stays between the text and the corner.
      print_at(con, row, w.left + w.width - n - 2, text, fg, bg);
      break;
    default:
      break;
  }
}

int wait_key(Console& con, const Bytes& keys) {
  for (;;) {
    // A key outside the list is taken and dropped.
    auto at = keys.find(con.plat.next_key());
    if (at != Bytes::npos) return static_cast<int>(at) + 1;
  }
}

}  // namespace tb
