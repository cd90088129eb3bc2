// The booking screen as the month workflow finds it drawn, and the table rows
// with their number pictures.
#include "booking_fixture.h"

namespace tb::test {
namespace {

// Each table line is 79 characters wide, so comparisons with a whole screen row add one blank for
// column 80.
constexpr const char* kTableTop =
    "╔═════╤═══════════╤═══════════╤════════╤═══════════╤════╤═════════════════════╗";
constexpr const char* kTableHeading =
    "║  Nr.│ Einnahmen │  Ausgaben │  Konto │  Bestand  │Dat.│    Text             ║";
constexpr const char* kTableRule =
    "╟─────┼───────────┼───────────┼────────┼───────────┼────┼─────────────────────╢";
constexpr const char* kTableRow =
    "║     │           │           │        │           │    │                     ║";
constexpr const char* kTableBottom =
    "╚═════╧═══════════╧═══════════╧════════╧═══════════╧════╧═════════════════════╝";

TEST_F(BookingTest, ScreenShowsTitleHeaderTableAndPanels) {
  draw_booking_screen(p, p.pal, p.version);
  std::string title = " T A R U M B E L L O  Version 3.3 ";
  // 34 characters centred in 1..79: 1 + 22.5 goes to the even column 24.
  EXPECT_EQ(text(1, 24, 34), title);
  EXPECT_EQ(text(1, 1, 23), repeated("█", 23));
  EXPECT_EQ(text(1, 58, 22), repeated("█", 22));
  EXPECT_EQ(attr(1, 1), 4 + 16 * 6);  // red on yellow, background taken modulo 8
  EXPECT_EQ(attr(1, 79), 4 + 16 * 6);
  EXPECT_EQ(attr(1, 24), 15 + 16 * 4);  // white on red
  EXPECT_EQ(text(1, 80, 1), " ");
  EXPECT_EQ(attr(2, 1), 14);
  EXPECT_EQ(text(2, 79, 2), "▀ ");

  EXPECT_EQ(text(4, 4, 22), "Kassenabrechnung für :");
  // Neither this test nor the fixture's constructor sets a date, so this is the one the session
  // starts with.
  EXPECT_EQ(text(4, 60, 17), "Datum: 20.12.2026");
  EXPECT_EQ(attr(4, 4), 15 + 16 * 1);
  // The labels run from column 4 to 60 with gaps for the values; the page number, for one, goes
  // into columns 10 to 13, still blank here because draw_booking_screen does not fill them.
  EXPECT_EQ(text(6, 4, 57), "Seite:      Monat:            Jahr:       Anfangsbestand:");
  EXPECT_EQ(attr(6, 60), 15 + 16 * 1);
  EXPECT_EQ(text(5, 1, 3), "█══");
  EXPECT_EQ(text(5, 2, 77), repeated("═", 77));
  EXPECT_EQ(text(5, 78, 2), "═█");
  EXPECT_EQ(attr(5, 2), 7 + 16 * 1);
  EXPECT_EQ(text(3, 1, 2), "█▀");
  EXPECT_EQ(text(7, 2, 1), "▄");
  EXPECT_EQ(attr(3, 40), 7 + 16 * 1);

  EXPECT_EQ(row(8), std::string(kTableTop) + " ");
  EXPECT_EQ(row(9), std::string(kTableHeading) + " ");
  EXPECT_EQ(row(10), std::string(kTableRule) + " ");
  for (int r = 11; r <= 15; ++r) EXPECT_EQ(row(r), std::string(kTableRow) + " ") << "row " << r;
  EXPECT_EQ(row(16), std::string(kTableBottom) + " ");
  for (int r = 8; r <= 16; ++r) EXPECT_EQ(attr(r, 1), 14) << "row " << r;

  EXPECT_EQ(text(17, 1, 2), "█▀");
  EXPECT_EQ(text(21, 79, 1), "█");
  EXPECT_EQ(text(21, 40, 1), "▄");
  EXPECT_EQ(attr(19, 40), 7 + 16 * 4);
  EXPECT_EQ(row(22), std::string(80, ' '));
  EXPECT_EQ(attr(22, 40), 7);
  EXPECT_EQ(text(24, 1, 3), "█  ");
  EXPECT_EQ(text(25, 40, 1), "▄");
  EXPECT_EQ(attr(24, 40), 7 + 16 * 2);
  EXPECT_FALSE(s.plat.screen.cursor_visible);
}

TEST_F(BookingTest, DateIsTakenFromTheClockWithTwoDigits) {
  // The order is day, month, year; both single digits must come out with a leading zero.
  s.plat.date = {3, 7, 1991};
  draw_booking_screen(p, p.pal, p.version);
  EXPECT_EQ(text(4, 60, 17), "Datum: 03.07.1991");
}

TEST_F(BookingTest, MonochromeScreenUsesThePaletteNames) {
  p.pal = make_palette(0);
  draw_booking_screen(p, p.pal, p.version);
  // In the monochrome palette red is 0 and yellow 15, and the background modulo 8 is 7, so the
  // title bar becomes black on light grey, 112.
  EXPECT_EQ(attr(1, 1), 0 + 16 * (15 % 8));
  // Blue and green are both 0 in this palette, so the header and status panels lose their
  // background and only the foreground value is left.
  EXPECT_EQ(attr(4, 4), 15);
  EXPECT_EQ(attr(8, 1), 15);
  EXPECT_EQ(attr(24, 40), 7);
}

// One booking per case, drawn in row 11: what each cell shows.
struct CellCase {
  const char* name;
  // Amounts and balances are in hundredths: 1250 shows as 12.50. The sign of the amount picks the
  // column, and the expense column shows it without the minus.
  int32_t amount, account, balance;
  int16_t day;
  const char* text;
  const char* income;
  const char* expense;
  const char* account_cell;
  const char* balance_cell;
  const char* day_cell;
};

// The balances are set freely and need not follow from the amounts. The zero case fixes three
// rules: amount 0 counts as income and shows 0.00, while account 0 and day 0 leave their cells
// blank.
const CellCase kCellCases[] = {
    {"income", 1250, 0, 2250, 5, "Kaffee", "     12.50", "          ", "       ", "     22.50",
     " 5"},
    {"expense", -12345, 47, 1, 31, "Porto", "          ", "    123.45", "     47", "      0.01",
     "31"},
    {"largest", 99999999, 9999999, 99999999, 1, "", "999,999.99", "          ", "9999999",
     "999,999.99", " 1"},
    {"largest expense", -99999999, 1, 0, 1, "", "          ", "999,999.99", "      1", "      0.00",
     " 1"},
    {"zero amount and day", 0, 0, 0, 0, "", "      0.00", "          ", "       ", "      0.00",
     "  "},
    {"thousands", 123456, 1234567, 1234567, 12, "ABCDEFGHIJKLMNOPQRST", "  1,234.56", "          ",
     "1234567", " 12,345.67", "12"},
};

// BookingTest already brings the googletest base class, so only the parameter interface is added
// for TEST_P.
class CellPictures : public BookingTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(CellPictures, EachCellShowsItsPicture) {
  const CellCase& c = GetParam();
  // The record is filled directly, not through add(), because add() would work out the balance
  // from the booking before.
  m.bookings.resize(1);
  m.bookings[0].amount = c.amount;
  m.bookings[0].account = c.account;
  m.bookings[0].balance = c.balance;
  m.bookings[0].day = c.day;
  m.bookings[0].text = cp(c.text);
  draw_booking_screen(p, p.pal, p.version);
  draw_booking_rows(p, p.pal, p.month, 1);
  // Four places for the number, right-aligned, then a blank before the column line.
  EXPECT_EQ(number_cell(11), "   1 ");
  EXPECT_EQ(income_cell(11), c.income);
  EXPECT_EQ(expense_cell(11), c.expense);
  EXPECT_EQ(account_cell(11), c.account_cell);
  EXPECT_EQ(balance_cell(11), c.balance_cell);
  EXPECT_EQ(day_cell(11), c.day_cell);
  EXPECT_EQ(text_cell(11), pad(c.text, 20));
  // The frame and the cell columns that are never written stay as drawn.
  EXPECT_EQ(row(11).substr(0, 3), "║");
  for (int col : {18, 30, 39, 51, 53, 56, 58}) EXPECT_EQ(text(11, col, 1), " ") << col;
  for (int col : {8, 20, 41, 59}) EXPECT_EQ(attr(11, col), 7) << col;
}

INSTANTIATE_TEST_SUITE_P(Table, CellPictures, ::testing::ValuesIn(kCellCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // googletest accepts only letters, digits and underscores in the names
                           // of parameterised tests, so "largest expense" becomes
                           // "largest_expense".
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

TEST_F(BookingTest, RowsBeyondTheLastBookingAreBlankInEveryCell) {
  add(500, 3, 2, "Einlage");
  add(-100, 0, 2, "Porto");
  draw_booking_screen(p, p.pal, p.version);
  draw_booking_rows(p, p.pal, p.month, 1);
  EXPECT_EQ(text_cell(12), pad("Porto", 20));
  // Drawing from booking 2 moves "Porto" from row 12 up to row 11. Row 12 must then be blank
  // again, which shows that rows past the last booking are overwritten and not just skipped.
  draw_booking_rows(p, p.pal, p.month, 2);
  EXPECT_EQ(number_cell(11), "   2 ");
  for (int r = 12; r <= 15; ++r) {
    EXPECT_EQ(row(r), std::string(kTableRow) + " ") << r;
  }
}

TEST_F(BookingTest, BlankBookingRowClearsAllSevenCellsAndKeepsTheFrame) {
  // The largest amount, account and day and a text of 20 characters fill their cells to the edge,
  // so a cell blanked too narrowly would leave something behind.
  add(99999999, 9999999, 31, "ABCDEFGHIJKLMNOPQRST");
  draw();
  // draw() takes its first booking from the editor position, which this test leaves unset; this
  // call puts booking 1 in row 11 for certain.
  draw_booking_rows(p, p.pal, p.month, 1);
  // With a single booking, row 12 is an empty table row and serves as the pattern for the blanked
  // one.
  std::string empty = row(12);
  blank_booking_row(p, p.pal, 11);
  EXPECT_EQ(row(11), empty);
}

TEST_F(BookingTest, TooLongLoadedTextStaysInsideItsCell) {
  add(100, 0, 1, "");
  // The text is put into the record directly, as long as a loaded one might be; only its first 20
  // characters may show.
  m.bookings[0].text = Bytes(300, 'x');
  draw();
  draw_booking_rows(p, p.pal, p.month, 1);
  EXPECT_EQ(text_cell(11), std::string(20, 'x'));
  // Text running past its cell would overwrite the frame in column 79 or spill into the number
  // cell of the next row, which the line after this one checks.
  EXPECT_EQ(text(11, 79, 2), "║ ");
  EXPECT_EQ(number_cell(12), "     ");
}

TEST_F(BookingTest, PageNumberFollowsTheCurrentBooking) {
  m.start_page = 7;
  draw_booking_screen(p, p.pal, p.version);
  struct {
    int current;
    const char* page;
  } cases[] = {{1, "   7"}, {28, "   7"}, {29, "   8"}, {57, "   9"}, {999, "  42"}};
  for (auto c : cases) {
    pos.current = c.current;
    show_page_of_booking(p, p.pal, p.month, p.editor.current);
    EXPECT_EQ(page_cell(), c.page) << c.current;
  }
  EXPECT_EQ(attr(6, 10), 15 + 16);
}

TEST_F(BookingTest, StatusTextsAreCentredAndClearedOverSeventyColumns) {
  draw_booking_screen(p, p.pal, p.version);
  show_status(p, p.pal, cp("Esc = Ende       F1 = Hilfe"));
  // The text has 27 characters and its exact start is 27.5, a tie that goes to the even column 28.
  EXPECT_EQ(text(24, 28, 27), "Esc = Ende       F1 = Hilfe");
  EXPECT_EQ(text(24, 27, 1), " ");
  EXPECT_EQ(attr(24, 28), 15 + 16 * 2);
  // 78 characters start in column 2 and reach past both ends of the 70 columns that clear_status
  // blanks, 6 to 75. The x left over on either side mark exactly where the clearing begins and
  // stops.
  show_status(p, p.pal, Bytes(78, 'x'));
  clear_status(p, p.pal);
  EXPECT_EQ(text(24, 2, 4), "xxxx");
  EXPECT_EQ(text(24, 6, 70), std::string(70, ' '));
  EXPECT_EQ(text(24, 76, 3), "xxx");
}

}  // namespace
}  // namespace tb::test
