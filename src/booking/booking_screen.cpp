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

Bytes todays_date(Program& p) {
  Date d = p.plat.today();
  Bytes year = std::to_string(d.year);
  if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
  return two_digits(d.day) + "." + two_digits(d.month) + "." + year;
}

void draw_panel(Program& p, int top, int height, int fg, int bg) {
  draw_framed_box(p.scr, {top, 1, height, 79}, cell_attribute(fg, bg), 3);
}

// Loaded texts may be longer than the cell; they must not run into the frame
// or the rows below.
Bytes cell_text(const Bytes& text) { return text.substr(0, 20); }

void draw_booking(Program& p, int row, int n, const Booking& b) {
  const Palette& c = p.pal;
  int fg = c.light_grey, bg = c.black;
  print_at(p, row, 2, picture("#### ", n), fg, bg);
  int64_t amount = b.amount;
  if (amount < 0) {
    print_at(p, row, 8, blanks(10), fg, bg);
    print_at(p, row, 20, picture(kMoney, -amount), fg, bg);
  } else {
    print_at(p, row, 8, picture(kMoney, amount), fg, bg);
    print_at(p, row, 20, blanks(10), fg, bg);
  }
  if (b.account > 0)
    print_at(p, row, 32, picture("#######", b.account), fg, bg);
  else
    print_at(p, row, 32, blanks(7), fg, bg);
  print_at(p, row, 41, picture(kMoney, b.balance), fg, bg);
  if (b.day > 0)
    print_at(p, row, 54, picture("##", b.day), fg, bg);
  else
    print_at(p, row, 54, blanks(2), fg, bg);
  print_at(p, row, 59, blanks(20), fg, bg);
  print_at(p, row, 59, cell_text(b.text), fg, bg);
}

}  // namespace

void draw_booking_screen(Program& p) {
  using namespace booking_text;
  const Palette& c = p.pal;
  set_text_colour(p.scr, c.light_grey, c.black);
  clear_screen(p.scr);
  show_cursor(p.scr, false);

  print_at(p, 1, 1, Bytes(79, static_cast<char>(kFullBlock)), c.red, c.yellow);
  print_centred(p, 1, 1, 79, kTitleStart + p.version + " ", c.white, c.red);
  print_at(p, 2, 1, Bytes(79, static_cast<char>(kUpperHalf)), c.yellow, c.black);

  draw_panel(p, 3, 5, c.light_grey, c.blue);
  print_at(p, 4, 4, kFirmLabel, c.white, c.blue);
  print_at(p, 4, 60, kDateLabel + todays_date(p), c.white, c.blue);
  print_at(p, 5, 2, Bytes(77, static_cast<char>(kDoubleLine)), c.light_grey, c.blue);
  print_at(p, 6, 4, kHeaderLabels, c.white, c.blue);

  print_at(p, 8, 1, kTableTop, c.yellow, c.black);
  print_at(p, 9, 1, kTableHeading, c.yellow, c.black);
  print_at(p, 10, 1, kTableRule, c.yellow, c.black);
  for (int r = kFirstTableRow; r <= kLastTableRow; ++r)
    print_at(p, r, 1, kTableRow, c.yellow, c.black);
  print_at(p, 16, 1, kTableBottom, c.yellow, c.black);

  draw_panel(p, 17, 5, c.light_grey, c.red);
  draw_panel(p, 23, 3, c.light_grey, c.green);
}

void draw_booking_rows(Program& p, int first) {
  for (int r = kFirstTableRow; r <= kLastTableRow; ++r) {
    int n = first + (r - kFirstTableRow);
    if (n < 1 || n > booking_count(p.month))
      blank_booking_row(p, r);
    else
      draw_booking(p, r, n, booking_numbered(p.month, n));
  }
}

void blank_booking_row(Program& p, int row) {
  int fg = p.pal.light_grey, bg = p.pal.black;
  print_at(p, row, 2, blanks(5), fg, bg);
  print_at(p, row, 8, blanks(10), fg, bg);
  print_at(p, row, 20, blanks(10), fg, bg);
  print_at(p, row, 32, blanks(7), fg, bg);
  print_at(p, row, 41, blanks(10), fg, bg);
  print_at(p, row, 54, blanks(2), fg, bg);
  print_at(p, row, 59, blanks(20), fg, bg);
}

void show_page_number(Program& p) { show_page_of_booking(p, p.editor.current); }

void show_page_of_booking(Program& p, int n) {
  print_at(p, 6, 10, picture("####", page_of_booking(p.month, n)), p.pal.white, p.pal.blue);
}

void show_status(Program& p, const Bytes& text) {
  print_centred(p, 24, 1, 80, text, p.pal.white, p.pal.green);
}

void clear_status(Program& p) { show_status(p, blanks(70)); }

int top_booking(const Program& p) {
  return p.editor.current - (p.editor.cursor_row - kFirstTableRow);
}

void show_booking_number(Program& p, int row, int n) {
  Bytes cell = n <= booking_count(p.month) ? picture("#### ", n) : blanks(5);
  print_at(p, row, 2, cell, p.pal.light_grey, p.pal.black);
}

void show_command_marker(Program& p) {
  print_at(p, p.editor.cursor_row, 2, booking_text::kCommandMarker, p.pal.light_grey, p.pal.black);
}

}  // namespace tb
