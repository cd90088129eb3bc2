// Inserting an empty booking before the current one and deleting the current
// booking, with the renumbering and the balances behind.
#include "booking_fixture.h"

namespace tb::test {
namespace {

// Inserts and deletes bookings by key and checks the numbering, the balances behind the change and
// the rows on the screen. An insertion shifts the later bookings at once and then waits for a
// sign; their balances follow once amount and account are in. A deletion goes through only if the
// balances behind it stay within the limits; otherwise nothing changes. Both end at the bounds of
// the month, the empty line and booking 999.
class InsertDelete : public BookingTest {
 protected:
  // Bookings 1 to 3: +100.00, +50.00, -120.00 from an opening balance of 0.
  void three_bookings() {
    add(10000, 1, 2, "Eins");
    add(5000, 2, 3, "Zwei");
    add(-12000, 3, 4, "Drei");
  }
  // Booking n as the month holds it: nothing, an empty booking, past the
  // last one.
  tb::Booking held(int n) const {
    // Returns a copy, so a test can ask for the place behind the last booking without reading past
    // the end of the vector. n counts from 1.
    return n <= booking_count(m) ? m.bookings[n - 1] : tb::Booking{};
  }
  // Does not compare the account; tests that care about it check it themselves.
  void expect_booking(int n, int32_t amount, int32_t balance, int16_t day, const char* text) {
    const tb::Booking b = held(n);
    EXPECT_EQ(b.amount, amount) << "booking " << n;
    EXPECT_EQ(b.balance, balance) << "booking " << n;
    EXPECT_EQ(b.day, day) << "booking " << n;
    EXPECT_EQ(to_utf8(b.text), text) << "booking " << n;
  }
};

TEST_F(InsertDelete, InsertBeforeBookingOneWaitsForPlusOrMinus) {
  three_bookings();
  start_at(1, 11);
  steps({
      {"{Ins}",
       [&] {
         EXPECT_EQ(booking_count(m), 4);
         EXPECT_EQ(text(24, 33, 16), "Buchung einfügen");
         // The notice starts five columns right of the command text, whose beginning would remain
         // in front of it if these cells were not blanked.
         EXPECT_EQ(text(24, 28, 5), "     ");
         EXPECT_EQ(number_cell(11), "[+/-]");
         EXPECT_EQ(income_cell(11), std::string(10, ' '));
         EXPECT_EQ(balance_cell(11), std::string(10, ' '));
         EXPECT_EQ(number_cell(12), "   2 ");
         EXPECT_EQ(text_cell(12), pad("Eins", 20));
         EXPECT_EQ(number_cell(14), "   4 ");
         EXPECT_EQ(text_cell(14), pad("Drei", 20));
         expect_booking(1, 0, 0, 0, "");
         // The old booking 1 has moved but keeps its balance of 10000, because the new one has no
         // amount yet.
         expect_booking(2, 10000, 10000, 2, "Eins");
       }},
      // Only "+" or "-" answer: every other command is dropped.
      {"{Up}{Down}{Del}{Ins}{Esc}{F1}x",
       [&] {
         EXPECT_EQ(booking_count(m), 4);
         EXPECT_EQ(pos.current, 1);
         EXPECT_EQ(text(24, 33, 16), "Buchung einfügen");
         EXPECT_EQ(s.plat.beeps, 0);
       }},
      // The new booking 1 needs a typed day.
      {"+2000{Enter}{Enter}{Enter}",
       [&] {
         EXPECT_EQ(text(24, 6, 70), std::string(70, ' '));
         EXPECT_EQ(balance_cell(12), "    120.00");
         EXPECT_EQ(balance_cell(14), "     50.00");
         EXPECT_EQ(day_cell(11), "  ");
         EXPECT_EQ(s.plat.screen.col, 54);
       }},
      {"1{Enter}Start{Enter}",
       [&] {
         EXPECT_EQ(booking_count(m), 4);
         expect_booking(1, 2000, 2000, 1, "Start");
         expect_booking(2, 10000, 12000, 2, "Eins");
         expect_booking(3, 5000, 17000, 3, "Zwei");
         expect_booking(4, -12000, 5000, 4, "Drei");
         // The account has to move along with its booking, from number 3 to 4.
         EXPECT_EQ(m.bookings[3].account, 3);
         EXPECT_EQ(pos.current, 2);
         EXPECT_EQ(pos.cursor_row, 12);
         EXPECT_EQ(text(24, 28, 27), "Esc = Ende       F1 = Hilfe");
       }},
  });
}

TEST_F(InsertDelete, InsertInTheMiddleShiftsTheLaterBalances) {
  m.opening_balance = 1000;
  add_many(12);  // balances 11.00 .. 22.00
  start_at(10, 15);
  // The 0 key inserts like {Ins}. Booking 10 then gets 1900 - 500 = 1400, and the old booking 10
  // behind it 1400 + 100 = 1500. Its day comes from booking 9, and the text stays empty.
  steps({{"0-500{Enter}{Enter}{Enter}{Enter}", [&] {
            EXPECT_EQ(booking_count(m), 13);
            expect_booking(9, 100, 1900, 1, "B9");
            expect_booking(10, -500, 1400, 1, "");
            expect_booking(11, 100, 1500, 1, "B10");
            expect_booking(13, 100, 1700, 1, "B12");
            EXPECT_EQ(pos.current, 11);
            EXPECT_EQ(pos.cursor_row, 15);
            EXPECT_EQ(number_cell(14), "  10 ");
            EXPECT_EQ(expense_cell(14), "      5.00");
          }}});
}

TEST_F(InsertDelete, RefusedInsertedBookingStaysBlankAndLocked) {
  three_bookings();
  start_at(3, 13);
  steps({
      {"{Ins}-4000{Enter}{Enter}",
       [&] {
         // 150.00 - 40.00 is fine, but the old booking 3 then falls to -10.00.
         EXPECT_TRUE(pos.balance_error);
         // The inserted booking stays in the month after the refusal, because others lie behind
         // it; a new one at the end would be dropped.
         EXPECT_EQ(booking_count(m), 4);
         EXPECT_EQ(m.bookings[2].balance, 11000);
         EXPECT_EQ(m.bookings[3].balance, 0);
         EXPECT_EQ(income_cell(13), std::string(10, ' '));
         EXPECT_EQ(expense_cell(13), std::string(10, ' '));
       }},
      {"{Del}{Up}", [&] { EXPECT_EQ(pos.current, 3); }},
      {"+100{Enter}{Enter}{Enter}{Enter}",
       [&] {
         EXPECT_FALSE(pos.balance_error);
         // 15000 + 100 = 15100, and 15100 - 12000 = 3100 for the booking behind.
         expect_booking(3, 100, 15100, 3, "");
         expect_booking(4, -12000, 3100, 4, "Drei");
       }},
  });
}

TEST_F(InsertDelete, InsertOnTheEmptyLineOrIn999BookingsChangesNothing) {
  three_bookings();
  start_on_empty_line();
  steps({{"{Ins}",
          [&] {
            EXPECT_EQ(booking_count(m), 3);
            EXPECT_EQ(pos.current, 4);
            EXPECT_EQ(number_cell(11), "[+/-]");
            // The command text covers what the insertion wrote.
            EXPECT_EQ(text(24, 28, 27), "Esc = Ende       F1 = Hilfe");
          }},
         {"+1{Enter}{Enter}{Enter}{Enter}", [&] { EXPECT_EQ(booking_count(m), 4); }}});
}

TEST_F(InsertDelete, InsertWith999BookingsChangesNothing) {
  add_many(999);
  start_at(999, 15);
  steps({{"{Ins}R0", [&] {
            EXPECT_EQ(booking_count(m), 999);
            // A shift in a full month would push this last booking out, so its unchanged values
            // matter as much as the count.
            expect_booking(999, 100, 99900, 1, "B999");
            EXPECT_EQ(number_cell(15), "[+/-]");
          }}});
}

TEST_F(InsertDelete, DeleteIsRefusedWhenALaterBalanceWouldFallBelowZero) {
  three_bookings();
  start_at(2, 12);
  std::array<uint16_t, kRows * kCols> before{};
  // Without booking 2 the last balance would be 10000 - 12000 = -2000. The refusal must leave the
  // screen exactly as it was, so the cells are compared as a whole.
  steps({{"", [&] { before = s.plat.screen.cells; }}, {"{Del}", [&] {
                                                         EXPECT_EQ(booking_count(m), 3);
                                                         expect_booking(2, 5000, 15000, 3, "Zwei");
                                                         expect_booking(3, -12000, 3000, 4, "Drei");
                                                         EXPECT_EQ(s.plat.screen.cells, before);
                                                       }}});
}

TEST_F(InsertDelete, DeleteIsRefusedWhenALaterBalanceWouldRiseAboveTheLimit) {
  m.opening_balance = 99999999;
  add(-1, 0, 1, "A");
  add(1, 0, 1, "B");
  start_at(1, 11);
  // Without the -1, booking 2 would reach 99999999 + 1, one above the limit.
  steps({{"{Del}", [&] { EXPECT_EQ(booking_count(m), 2); }}});
}

TEST_F(InsertDelete, DeleteRenumbersAndRecomputesTheBookingsBehind) {
  add_many(40);
  start_at(5, 15);
  steps({{"{Del}",
          [&] {
            EXPECT_EQ(booking_count(m), 39);
            EXPECT_EQ(pos.current, 5);
            EXPECT_EQ(pos.cursor_row, 15);
            EXPECT_EQ(number_cell(15), "[+/-]");
            EXPECT_EQ(text_cell(15), pad("B6", 20));
            EXPECT_EQ(balance_cell(15), "      5.00");
            // B6 moves up to number 5, and its balance drops from 600 to 500 because the deleted
            // 100 is missing.
            expect_booking(5, 100, 500, 1, "B6");
            expect_booking(39, 100, 3900, 1, "B40");
            expect_booking(40, 0, 0, 0, "");
            EXPECT_EQ(held(40).account, 0);
          }},
         {"{Up}", [&] { EXPECT_EQ(number_cell(15), "   5 "); }}});
}

TEST_F(InsertDelete, DeleteTheLastBookingLeavesTheCursorOnTheEmptyLine) {
  three_bookings();
  start_at(3, 13);
  steps({{"{Del}",
          [&] {
            EXPECT_EQ(booking_count(m), 2);
            // The cursor keeps its number 3, which is now the empty line behind the two bookings
            // left.
            EXPECT_EQ(pos.current, 3);
            EXPECT_EQ(pos.cursor_row, 13);
            EXPECT_EQ(number_cell(13), "[+/-]");
            EXPECT_EQ(income_cell(13), std::string(10, ' '));
            EXPECT_EQ(text_cell(13), std::string(20, ' '));
            expect_booking(3, 0, 0, 0, "");
          }},
         {"{Del}{Up}", [&] {
            EXPECT_EQ(booking_count(m), 2);
            EXPECT_EQ(number_cell(13), "     ");
          }}});
}

TEST_F(InsertDelete, DeleteTheOnlyBookingEmptiesTheMonth) {
  add(100, 0, 1, "A");
  start_at(1, 11);
  steps({{"S", [&] {
            EXPECT_EQ(booking_count(m), 0);
            EXPECT_EQ(pos.current, 1);
            EXPECT_EQ(number_cell(11), "[+/-]");
            EXPECT_EQ(balance_cell(11), std::string(10, ' '));
          }}});
}

TEST_F(InsertDelete, CapitalSAndThePointDeleteButSmallSDoesNot) {
  add_many(5);
  start_at(1, 11);
  steps({{"s", [&] { EXPECT_EQ(booking_count(m), 5); }},
         {"S", [&] { EXPECT_EQ(booking_count(m), 4); }},
         {".", [&] { EXPECT_EQ(booking_count(m), 3); }},
         {"{Del}", [&] {
            EXPECT_EQ(booking_count(m), 2);
            // Three deletions at the top removed B1, B2 and B3, so B4 is booking 1 and B5 has the
            // balance 200.
            EXPECT_EQ(to_utf8(m.bookings[0].text), "B4");
            EXPECT_EQ(m.bookings[1].balance, 200);
          }}});
}

// The shifts reach the end of the month: booking 998 moves to 999, and
// nothing lands behind the last one.
TEST_F(InsertDelete, InsertIntoAMonthOf998MovesTheLastBookingTo999) {
  add_many(998);
  start_at(1, 11);
  // The new booking 1 needs a typed day. Its amount of 1 raises each later balance by 1, up to
  // 99801 for the last booking.
  steps({{"{Ins}+1{Enter}{Enter}1{Enter}{Enter}",
          [&] {
            EXPECT_EQ(booking_count(m), 999);
            expect_booking(1, 1, 1, 1, "");
            expect_booking(2, 100, 101, 1, "B1");
            expect_booking(999, 100, 99801, 1, "B998");
            expect_booking(1000, 0, 0, 0, "");
            EXPECT_EQ(pos.current, 2);
          }},
         {"{Ins}", [&] { EXPECT_EQ(booking_count(m), 999); }}});
}

TEST_F(InsertDelete, DeleteInAFullMonthEmptiesElement999) {
  add_many(999);
  // A mark on the last booking only: it must turn up at number 998 after the shift, and not remain
  // at 999 as well.
  m.bookings[998].account = 9;
  start_at(1, 11);
  steps({{"{Del}", [&] {
            EXPECT_EQ(booking_count(m), 998);
            expect_booking(1, 100, 100, 1, "B2");
            expect_booking(998, 100, 99800, 1, "B999");
            EXPECT_EQ(m.bookings[997].account, 9);
            expect_booking(999, 0, 0, 0, "");
            EXPECT_EQ(held(999).account, 0);
          }}});
}

TEST_F(InsertDelete, DeleteBooking999LeavesTheCursorOnTheEmptyLine) {
  add_many(999);
  start_at(999, 15);
  steps({{"{Del}",
          [&] {
            EXPECT_EQ(booking_count(m), 998);
            expect_booking(999, 0, 0, 0, "");
            expect_booking(998, 100, 99800, 1, "B998");
            // The number stays 999, but it is now the empty line, as only 998 bookings are left.
            EXPECT_EQ(pos.current, 999);
            EXPECT_EQ(number_cell(15), "[+/-]");
            EXPECT_EQ(balance_cell(15), std::string(10, ' '));
            EXPECT_EQ(number_cell(14), " 998 ");
          }},
         // The freed line takes a new booking 999 again.
         {"+5{Enter}{Enter}{Enter}{Enter}", [&] {
            EXPECT_EQ(booking_count(m), 999);
            // 99800 + 5 = 99805; the day 1 comes from booking 998 through Enter.
            expect_booking(999, 5, 99805, 1, "");
          }}});
}

}  // namespace
}  // namespace tb::test
