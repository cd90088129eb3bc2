// Line and page movement in the booking table, and the keys that give them.
#include "booking_fixture.h"

namespace tb::test {
namespace {

// Screen rows 11 to 15 show five consecutive lines of the table. Row r holds booking current -
// cursor_row + r, so a start at 37 in row 13 puts 35 in row 11. Each step goes on from where the
// keys of the step before it left the cursor.
class Movement : public BookingTest {
 protected:
  // The number cells of the five table rows: the booking number, 0 for a
  // blank cell, -1 for the command marker.
  std::vector<int> numbers() const {
    std::vector<int> out;
    for (int r = 11; r <= 15; ++r) {
      std::string c = number_cell(r);
      // The marker and blank cells must be sorted out before std::stoi, which throws on a text
      // without a number. It skips leading blanks, so "   1 " gives 1.
      if (c == "[+/-]")
        out.push_back(-1);
      else
        out.push_back(c.find_first_not_of(' ') == std::string::npos ? 0 : std::stoi(c));
    }
    return out;
  }
  // The marker replaces the number of the current booking, so numbers() has -1 at the cursor's
  // row.
  void expect_at(int current, int row) {
    EXPECT_EQ(pos.current, current);
    EXPECT_EQ(pos.cursor_row, row);
    EXPECT_EQ(number_cell(row), "[+/-]");
  }
  using Rows = std::vector<int>;
};

TEST_F(Movement, PageUpFromBooking40KeepsTheRowAndMovesFiveAtATime) {
  add_many(40);
  start_at(40, 15);
  steps({
      {"{PgUp}",
       [&] {
         expect_at(35, 15);
         EXPECT_EQ(numbers(), (Rows{31, 32, 33, 34, -1}));
         EXPECT_EQ(text_cell(11), pad("B31", 20));
         EXPECT_EQ(page_cell(), "   2");
       }},
      {"{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}",
       [&] {
         // Six pages take 35 down to 5, which in row 15 leaves booking 1 in row 11. Another page
         // would need rows before booking 1, so the next step expects no move.
         expect_at(5, 15);
         EXPECT_EQ(numbers(), (Rows{1, 2, 3, 4, -1}));
         EXPECT_EQ(page_cell(), "   1");
       }},
      {"{PgUp}",
       [&] {
         expect_at(5, 15);
         EXPECT_EQ(numbers(), (Rows{1, 2, 3, 4, -1}));
       }},
  });
}

TEST_F(Movement, PageUpAlsoLeavesTheEmptyLine) {
  add_many(40);
  // With 40 bookings the empty line is number 41, one past the last.
  start_at(41, 15);
  steps({{"{PgUp}", [&] {
            expect_at(36, 15);
            EXPECT_EQ(numbers(), (Rows{32, 33, 34, 35, -1}));
            EXPECT_EQ(page_cell(), "   2");
          }}});
}

TEST_F(Movement, PageDownStopsOnTheLastBookingNotTheEmptyLine) {
  add_many(40);
  start_at(1, 11);
  steps({
      {"{PgDn}",
       [&] {
         expect_at(6, 11);
         EXPECT_EQ(numbers(), (Rows{-1, 7, 8, 9, 10}));
       }},
      {"33333333",  // the keypad's PgDn
       [&] {
         // From 6, six presses reach 36, the seventh is cut short at 40 and the eighth does
         // nothing. The row stays 11, so the four rows below lie past the last booking.
         expect_at(40, 11);
         EXPECT_EQ(numbers(), (Rows{-1, 0, 0, 0, 0}));
         EXPECT_EQ(page_cell(), "   2");
       }},
      {"{PgDn}", [&] { expect_at(40, 11); }},
      {"{Down}{PgDn}", [&] { expect_at(41, 12); }},
  });
}

TEST_F(Movement, PageDownFromTheMiddleMovesUpToFive) {
  add_many(40);
  start_at(37, 13);  // top booking 35
  steps({{"{PgDn}", [&] {
            // 37 + 5 would be 42, so the move is cut to 3 while the cursor keeps row 13.
            expect_at(40, 13);
            EXPECT_EQ(numbers(), (Rows{38, 39, -1, 0, 0}));
          }}});
}

TEST_F(Movement, LineDownAndUpScrollAtTheEdgesOfTheTable) {
  add_many(40);
  start_at(1, 11);
  steps({
      {"{Down}{Down}{Down}{Down}",
       [&] {
         expect_at(5, 15);
         EXPECT_EQ(numbers(), (Rows{1, 2, 3, 4, -1}));
       }},
      {"{Down}",
       [&] {
         // From row 15 the table scrolls and the cursor stays. Row 11 does the same for line up,
         // until booking 1 stops it.
         expect_at(6, 15);
         EXPECT_EQ(numbers(), (Rows{2, 3, 4, 5, -1}));
       }},
      {"{Up}{Up}{Up}{Up}",
       [&] {
         expect_at(2, 11);
         EXPECT_EQ(numbers(), (Rows{-1, 3, 4, 5, 6}));
       }},
      {"{Up}",
       [&] {
         expect_at(1, 11);
         EXPECT_EQ(numbers(), (Rows{-1, 2, 3, 4, 5}));
       }},
      {"{Up}",
       [&] {
         expect_at(1, 11);
         EXPECT_EQ(numbers(), (Rows{-1, 2, 3, 4, 5}));
       }},
  });
}

TEST_F(Movement, LineUpAtTheTopShowsRowsBeyondTheLastBookingBlank) {
  add_many(3);
  start_on_empty_line();
  steps({
      {"",
       [&] {
         expect_at(4, 11);
         EXPECT_EQ(numbers(), (Rows{-1, 0, 0, 0, 0}));
       }},
      {"{Up}",
       [&] {
         expect_at(3, 11);
         EXPECT_EQ(numbers(), (Rows{-1, 0, 0, 0, 0}));
         EXPECT_EQ(text_cell(11), pad("B3", 20));
       }},
      {"{Up}",
       [&] {
         expect_at(2, 11);
         EXPECT_EQ(numbers(), (Rows{-1, 3, 0, 0, 0}));
       }},
  });
}

// A page holds 28 bookings: the number is start_page + (current - 1) / 28, so booking 28 gives 4 +
// 0 and booking 29 gives 4 + 1.
TEST_F(Movement, PageNumberChangesBetweenBookings28And29) {
  add_many(40);
  m.start_page = 4;
  start_at(27, 15);
  steps({
      {"{Down}", [&] { EXPECT_EQ(page_cell(), "   4"); }},
      {"{Down}",
       [&] {
         EXPECT_EQ(pos.current, 29);
         EXPECT_EQ(page_cell(), "   5");
       }},
      {"{Up}", [&] { EXPECT_EQ(page_cell(), "   4"); }},
  });
}

TEST_F(Movement, EmptyMonthKeepsTheCursorOnBookingOne) {
  start_on_empty_line();
  steps({{"{Down}{PgUp}{PgDn}{Up}2938", [&] {
            expect_at(1, 11);
            EXPECT_EQ(numbers(), (Rows{-1, 0, 0, 0, 0}));
          }}});
}

// PgUp is not pressed here; PageUpAlsoLeavesTheEmptyLine covers it.
TEST_F(Movement, OnTheEmptyLineOnlyLineUpMoves) {
  add_many(3);
  start_at(1, 11);
  steps({
      {"{Down}{Down}{Down}", [&] { expect_at(4, 14); }},
      {"{Down}{PgDn}", [&] { expect_at(4, 14); }},
      {"{Up}",
       [&] {
         expect_at(3, 13);
         EXPECT_EQ(number_cell(14), "     ");
       }},
  });
}

// The capitals are the characters whose codes equal the PC scan codes of the cursor keys: H up, P
// down, I PgUp, Q PgDn.
TEST_F(Movement, KeypadDigitsAndCapitalLettersMoveLikeTheCursorKeys) {
  add_many(40);
  start_at(20, 13);
  steps({
      {"2", [&] { expect_at(21, 14); }},
      {"P", [&] { expect_at(22, 15); }},
      {"8H", [&] { expect_at(20, 13); }},
      {"9", [&] { expect_at(15, 13); }},
      {"I", [&] { expect_at(10, 13); }},
      {"3Q", [&] { expect_at(20, 13); }},
      // Lower-case letters and all other keys mean nothing.
      {"hpiqrs xyz1456{Left}{Right}{Home}{End}{F2}{F10}{Enter}{BS}",
       [&] {
         expect_at(20, 13);
         EXPECT_EQ(booking_count(m), 40);
       }},
  });
}

TEST_F(Movement, With999BookingsTheCursorStopsOnBooking999) {
  add_many(999);
  start_at(999, 15);
  steps({
      {"",
       [&] {
         EXPECT_EQ(numbers(), (Rows{995, 996, 997, 998, -1}));
       }},
      {"{Down}2{PgDn}",
       [&] {
         // A month of 999 bookings has no empty line behind the last one, so line down has nowhere
         // to go. The page is 1 + 998 / 28 = 36.
         expect_at(999, 15);
         EXPECT_EQ(numbers(), (Rows{995, 996, 997, 998, -1}));
         EXPECT_EQ(page_cell(), "  36");
       }},
      {"{Up}{Down}",
       [&] {
         expect_at(999, 15);
         EXPECT_EQ(number_cell(14), " 998 ");
       }},
  });
}

TEST_F(Movement, TheCommandMarkerAndStatusOfTheCommandState) {
  add_many(3);
  start_at(1, 11);
  steps({{"{Down}", [&] {
            // The number comes back as soon as the marker moves on to the next row.
            EXPECT_EQ(number_cell(11), "   1 ");
            EXPECT_EQ(attr(11, 2), 7);
            EXPECT_EQ(attr(12, 2), 7);
            EXPECT_EQ(text(24, 28, 27), "Esc = Ende       F1 = Hilfe");
            EXPECT_EQ(attr(24, 28), 15 + 16 * 2);
            EXPECT_FALSE(s.plat.screen.cursor_visible);
          }}});
}

}  // namespace
}  // namespace tb::test
