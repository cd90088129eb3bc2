/*
 * Paints the booking screen at fixed rows and columns of the text console. draw_booking_screen
 * lays down panels, labels and table bars once; the row and cell functions then write between the
 * bars, so the frame need not be redrawn. No state is kept here: what appears comes from the
 * month, the position and the numbers passed in, and a caller that changes them has to redraw.
 * Table row and booking number are tied together by the number of the booking in the first row,
 * which top_booking derives from the cursor.
 */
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

// Ten characters, the width of the income, expense and balance cells.
constexpr char kMoney[] = "######,.##";

// n must not be negative: the cast would turn it into a huge length.
Bytes blanks(int n) { return Bytes(static_cast<size_t>(n), ' '); }

Bytes two_digits(int n) {
  Bytes s = std::to_string(n);
  return s.size() < 2 ? "0" + s : s;
}

// Day 5, month 3 of 1991 gives "05.03.1991".
Bytes date_text(const Date& d) {
  Bytes year = std::to_string(d.year);
  if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
  return two_digits(d.day) + "." + two_digits(d.month) + "." + year;
}

void draw_panel(Screen& scr, int top, int height, int fg, int bg) {
  draw_framed_box(scr, {top, 1, height, 79}, cell_attribute(fg, bg), 3);
}

constexpr int kStatusRow = 24;  // centred over the whole width

// Columns of the header panel's texts and of its rule.
constexpr int kColLabel = 4;
constexpr int kColDate = 60;
constexpr int kColRule = 2;

// Loaded texts may be longer than the cell; they must not run into the frame
// or the rows below.
Bytes cell_text(const Bytes& text) { return text.substr(0, kTextCell.width); }

// Inline, so that each call blanks a width known at compile time: a page of
// the table blanks many cells.
inline void blank_cell(Console& con, const Palette& pal, int row, const TableCell& cell) {
  print_cell(con, pal, row, cell, blanks(cell.width));
}

// The sign of the amount picks the column: -2500 is printed as 2500 in the expense cell, while 0,
// as in a newly inserted booking, counts as income. The opposite cell is blanked because the row
// may have shown a booking of the other kind before.
void draw_booking(Console& con, const Palette& pal, int row, int n, const Booking& b) {
  print_cell(con, pal, row, kNumberCell, picture("#### ", n));
  // Widened before the negation below, so that even the smallest 32-bit amount has a positive
  // counterpart.
  int64_t amount = b.amount;
  if (amount < 0) {
    blank_cell(con, pal, row, kIncomeCell);
    print_cell(con, pal, row, kExpenseCell, picture(kMoney, -amount));
  } else {
    print_cell(con, pal, row, kIncomeCell, picture(kMoney, amount));
    blank_cell(con, pal, row, kExpenseCell);
  }
  // Account 0 stands for no account and leaves the cell empty, as day 0 does below.
  if (b.account > 0)
    print_cell(con, pal, row, kAccountCell, picture("#######", b.account));
  else
    blank_cell(con, pal, row, kAccountCell);
  print_cell(con, pal, row, kBalanceCell, picture(kMoney, b.balance));
  if (b.day > 0)
    print_cell(con, pal, row, kDayCell, picture("##", b.day));
  else
    blank_cell(con, pal, row, kDayCell);
  // The text is not padded, so the rest of a longer earlier text has to be wiped first.
  blank_cell(con, pal, row, kTextCell);
  print_cell(con, pal, row, kTextCell, cell_text(b.text));
}

}  // namespace

void draw_booking_screen(Console& con, const Palette& pal, const Bytes& version) {
  using namespace booking_text;
  set_text_colour(con.scr, pal.light_grey, pal.black);
  clear_screen(con.scr);
  show_cursor(con.scr, false);

  print_at(con, 1, 1, Bytes(79, static_cast<char>(kFullBlock)), pal.red, pal.yellow);
  // Written after the red bar, which stays visible on both sides of the title.
  print_centred(con, 1, 1, 79, kTitleStart + version + " ", pal.white, pal.red);
  print_at(con, 2, 1, Bytes(79, static_cast<char>(kUpperHalf)), pal.yellow, pal.black);

  draw_panel(con.scr, 3, 5, pal.light_grey, pal.blue);
  print_at(con, kFirmRow, kColLabel, kFirmLabel, pal.white, pal.blue);
  print_at(con, kFirmRow, kColDate, kDateLabel + date_text(con.plat.today()), pal.white, pal.blue);
  // 77 characters from column 2 end at column 78, inside the panel's frame in columns 1 and 79.
  print_at(con, kFirmRow + 1, kColRule, Bytes(77, static_cast<char>(kDoubleLine)), pal.light_grey,
           pal.blue);
  print_at(con, kHeaderRow, kColLabel, kHeaderLabels, pal.white, pal.blue);

  print_at(con, 8, 1, kTableTop, pal.yellow, pal.black);
  print_at(con, 9, 1, kTableHeading, pal.yellow, pal.black);
  print_at(con, 10, 1, kTableRule, pal.yellow, pal.black);
  for (int r = kFirstTableRow; r <= kLastTableRow; ++r)
    print_at(con, r, 1, kTableRow, pal.yellow, pal.black);
  print_at(con, 16, 1, kTableBottom, pal.yellow, pal.black);

  draw_panel(con.scr, 17, 5, pal.light_grey, pal.red);
  // The panel takes rows 23 to 25, which puts the status row 24 between its borders.
  draw_panel(con.scr, 23, 3, pal.light_grey, pal.green);
}

// Only the column of the cell is used: the text is neither cut nor padded, so the caller keeps it
// within the width, or it overwrites the next bar.
void print_cell(Console& con, const Palette& pal, int row, const TableCell& cell,
                const Bytes& text) {
  print_at(con, row, cell.col, text, pal.light_grey, pal.black);
}

// Numbers outside the month give blank rows. With first = 3 and 5 bookings, rows 11 to 13 show
// bookings 3 to 5 and rows 14 and 15 are blank.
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
  for (const TableCell& cell :
       {kNumberCell, kIncomeCell, kExpenseCell, kAccountCell, kBalanceCell, kDayCell, kTextCell})
    blank_cell(con, pal, row, cell);
}

void show_page_of_booking(Console& con, const Palette& pal, const MonthRecord& m, int n) {
  print_at(con, kHeaderRow, kColPage, picture("####", page_of_booking(m, n)), pal.white, pal.blue);
}

void show_status(Console& con, const Palette& pal, const Bytes& text) {
  print_centred(con, kStatusRow, 1, kCols, text, pal.white, pal.green);
}

// The blanks are centred like the texts, so they cover a status text of up to 70 characters.
void clear_status(Console& con, const Palette& pal) { show_status(con, pal, blanks(70)); }

// Booking 7 on row 13 gives 7 - 2 = 5 for row 11. The result stays at 1 or above only while the
// cursor is no further down the table than the current number allows.
int top_booking(const EditorPosition& pos) {
  return pos.current - (pos.cursor_row - kFirstTableRow);
}

// Also takes away the command marker, which occupies the same five columns.
void show_booking_number(Console& con, const Palette& pal, const MonthRecord& m, int row, int n) {
  print_cell(con, pal, row, kNumberCell,
             n <= booking_count(m) ? picture("#### ", n) : blanks(kNumberCell.width));
}

void show_command_marker(Console& con, const Palette& pal, int row) {
  print_cell(con, pal, row, kNumberCell, booking_text::kCommandMarker);
}

}  // namespace tb
