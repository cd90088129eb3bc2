#include "booking/booking_screen.h"

#include <string>

#include "booking/booking_texts.h"
#include "files/picture.h"
#include "window/text.h"
#include "window/window.h"

namespace tb {
namespace {

constexpr uint8_t kFullBlock = 219;
constexpr uint8_t kUpperHalf = 223;
constexpr uint8_t kDoubleLine = 205;

constexpr char kMoney[] = "######,.##";

Bytes blanks(int n) { return Bytes(static_cast<size_t>(n), ' '); }

Bytes two_digits(int n) {
  Bytes s = std::to_string(n);
  return s.size() < 2 ? "0" + s : s;
}

Bytes date_text(const Date& d) {
  Bytes year = std::to_string(d.year);
  if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
  return two_digits(d.day) + "." + two_digits(d.month) + "." + year;
}

void draw_panel(Screen& scr, int top, int height, int fg, int bg) {
  draw_framed_box(scr, {top, 1, height, 79}, cell_attribute(fg, bg), 3);
}

// Loaded texts may be longer than the cell; they must not run into the frame
// or the rows below.
Bytes cell_text(const Bytes& text) { return text.substr(0, 20); }

void draw_booking(Console& con, const Palette& pal, int row, int n, const Booking& b) {
  int fg = pal.light_grey, bg = pal.black;
  print_at(con, row, 2, picture("#### ", n), fg, bg);
  int64_t amount = b.amount;
  if (amount < 0) {
    print_at(con, row, 8, blanks(10), fg, bg);
    print_at(con, row, 20, picture(kMoney, -amount), fg, bg);
  } else {
    print_at(con, row, 8, picture(kMoney, amount), fg, bg);
    print_at(con, row, 20, blanks(10), fg, bg);
  }
  if (b.account > 0)
    print_at(con, row, 32, picture("#######", b.account), fg, bg);
  else
    print_at(con, row, 32, blanks(7), fg, bg);
  print_at(con, row, 41, picture(kMoney, b.balance), fg, bg);
  if (b.day > 0)
    print_at(con, row, 54, picture("##", b.day), fg, bg);
  else
    print_at(con, row, 54, blanks(2), fg, bg);
  print_at(con, row, 59, blanks(20), fg, bg);
  print_at(con, row, 59, cell_text(b.text), fg, bg);
}

}  // namespace

void draw_booking_screen(Console& con, const Palette& pal, const Bytes& version) {
  using namespace booking_text;
  set_text_colour(con.scr, pal.light_grey, pal.black);
  clear_screen(con.scr);
  show_cursor(con.scr, false);

  print_at(con, 1, 1, Bytes(79, static_cast<char>(kFullBlock)), pal.red, pal.yellow);
  print_centred(con, 1, 1, 79, kTitleStart + version + " ", pal.white, pal.red);
  print_at(con, 2, 1, Bytes(79, static_cast<char>(kUpperHalf)), pal.yellow, pal.black);

  draw_panel(con.scr, 3, 5, pal.light_grey, pal.blue);
  print_at(con, 4, 4, kFirmLabel, pal.white, pal.blue);
  print_at(con, 4, 60, kDateLabel + date_text(con.plat.today()), pal.white, pal.blue);
  print_at(con, 5, 2, Bytes(77, static_cast<char>(kDoubleLine)), pal.light_grey, pal.blue);
  print_at(con, 6, 4, kHeaderLabels, pal.white, pal.blue);

  print_at(con, 8, 1, kTableTop, pal.yellow, pal.black);
  print_at(con, 9, 1, kTableHeading, pal.yellow, pal.black);
  print_at(con, 10, 1, kTableRule, pal.yellow, pal.black);
  for (int r = kFirstTableRow; r <= kLastTableRow; ++r)
    print_at(con, r, 1, kTableRow, pal.yellow, pal.black);
  print_at(con, 16, 1, kTableBottom, pal.yellow, pal.black);

  draw_panel(con.scr, 17, 5, pal.light_grey, pal.red);
  draw_panel(con.scr, 23, 3, pal.light_grey, pal.green);
}

void draw_booking_rows(Console& con, const Palette& pal, const MonthRecord& m, int first) {
  for (int r = kFirstTableRow; r <= kLastTableRow; ++r) {
    int n = first + (r - kFirstTableRow);
    if (n < 1 || n > booking_count(m))
      blank_booking_row(con, pal, r);
    else
      draw_booking(con, pal, r, n, booking_numbered(m, n));
  }
}

void blank_booking_row(Console& con, const Palette& pal, int row) {
  int fg = pal.light_grey, bg = pal.black;
  print_at(con, row, 2, blanks(5), fg, bg);
  print_at(con, row, 8, blanks(10), fg, bg);
  print_at(con, row, 20, blanks(10), fg, bg);
  print_at(con, row, 32, blanks(7), fg, bg);
  print_at(con, row, 41, blanks(10), fg, bg);
  print_at(con, row, 54, blanks(2), fg, bg);
  print_at(con, row, 59, blanks(20), fg, bg);
}

void show_page_of_booking(Console& con, const Palette& pal, const MonthRecord& m, int n) {
  print_at(con, 6, 10, picture("####", page_of_booking(m, n)), pal.white, pal.blue);
}

void show_status(Console& con, const Palette& pal, const Bytes& text) {
  print_centred(con, 24, 1, 80, text, pal.white, pal.green);
}

void clear_status(Console& con, const Palette& pal) { show_status(con, pal, blanks(70)); }

int top_booking(const EditorPosition& pos) {
  return pos.current - (pos.cursor_row - kFirstTableRow);
}

void show_booking_number(Console& con, const Palette& pal, const MonthRecord& m, int row, int n) {
  Bytes cell = n <= booking_count(m) ? picture("#### ", n) : blanks(5);
  print_at(con, row, 2, cell, pal.light_grey, pal.black);
}

void show_command_marker(Console& con, const Palette& pal, int row) {
  print_at(con, row, 2, booking_text::kCommandMarker, pal.light_grey, pal.black);
}

}  // namespace tb
