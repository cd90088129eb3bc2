// Booking entry field by field, the recomputed balances and their refusal.
#include "booking/entry.h"

#include "booking_fixture.h"
#include "files/picture.h"

namespace tb::test {
namespace {

// Enters bookings through the editor's key handling and checks the stored month, the screen cells
// and the cursor after each stage. The usual path is sign, amount, account, day and text; once the
// account is in, the balances are recomputed from the current booking onwards. A balance below 0
// or above 99999999 sets the balance_error lock, which holds until a recomputation succeeds.
// Amounts and balances are whole hundredths, so 2250 is shown as 22.50. Two tests call the
// recomputation directly to reach states that are awkward to type.
class Entry : public BookingTest {
 protected:
  // Compares the leading bookings only, as many as are listed, and does not check the count. The
  // month must hold at least that many, since the index is unchecked.
  void expect_balances(std::initializer_list<int32_t> expected) {
    int i = 0;
    for (int32_t b : expected) {
      ++i;
      EXPECT_EQ(m.bookings[i - 1].balance, b) << "booking " << i;
    }
  }
};

TEST_F(Entry, NewIncomeIsBookedAndTheCursorMovesToTheEmptyLine) {
  m.opening_balance = 1000;
  start_on_empty_line();
  run("+1250{Enter}47{Enter}5{Enter}Kaffee{Enter}");
  EXPECT_EQ(booking_count(m), 1);
  EXPECT_EQ(m.bookings[0].amount, 1250);
  EXPECT_EQ(m.bookings[0].account, 47);
  // 1000 + 1250 = 2250, shown below as 22.50.
  EXPECT_EQ(m.bookings[0].balance, 2250);
  EXPECT_EQ(m.bookings[0].day, 5);
  EXPECT_EQ(m.bookings[0].text, "Kaffee");
  EXPECT_EQ(number_cell(11), "   1 ");
  EXPECT_EQ(income_cell(11), "     12.50");
  EXPECT_EQ(expense_cell(11), std::string(10, ' '));
  EXPECT_EQ(account_cell(11), "     47");
  EXPECT_EQ(balance_cell(11), "     22.50");
  EXPECT_EQ(day_cell(11), " 5");
  EXPECT_EQ(text_cell(11), pad("Kaffee", 20));
  // pos.current counts from 1 while the vector counts from 0, so after booking 1 the empty line is
  // number 2.
  EXPECT_EQ(pos.current, 2);
  EXPECT_EQ(pos.cursor_row, 12);
  EXPECT_EQ(number_cell(12), "[+/-]");
  EXPECT_EQ(text(24, 6, 70), pad("                      Esc = Ende       F1 = Hilfe", 70));
}

TEST_F(Entry, FieldsAreEditedInTheirCellsWithTheStatusLineAsDescribed) {
  m.opening_balance = 5000;
  start_on_empty_line();
  steps({
      {"-199",
       [&] {
         // The booking already counts while its amount is being typed; a refusal later has to take
         // it out again.
         EXPECT_EQ(booking_count(m), 1);
         EXPECT_EQ(number_cell(11), "   1 ");
         EXPECT_EQ(text(11, 22, 8), "199     ");
         EXPECT_TRUE(s.plat.screen.cursor_visible);
         // The amount is typed left-aligned in an 8-character field that starts at column 22 for
         // an expense, so three digits put the cursor on 25. It moves to the right edge of its
         // cell once Enter ends the field.
         EXPECT_EQ(s.plat.screen.col, 25);
         EXPECT_EQ(text(24, 6, 70), std::string(70, ' '));
       }},
      {"{Enter}", [&] { EXPECT_EQ(expense_cell(11), "      1.99"); }},
      {"0815",
       [&] {
         // The account field shows the digits as typed; the leading zero goes only when the row is
         // redrawn from the stored number 815.
         EXPECT_EQ(account_cell(11), "0815   ");
         // No balance appears before the account is ended, because the recomputation runs after
         // that field.
         EXPECT_EQ(balance_cell(11), std::string(10, ' '));
       }},
      // Amount and account are in: the balances are recomputed, the row redrawn.
      {"{Enter}",
       [&] {
         // 5000 - 199 = 4801.
         EXPECT_EQ(balance_cell(11), "     48.01");
         EXPECT_EQ(account_cell(11), "    815");
         EXPECT_EQ(s.plat.screen.col, 54);
       }},
      {"7{Enter}",
       [&] {
         EXPECT_EQ(day_cell(11), " 7");
         // The status line offers F10 only while the text field is open; it was blank for the
         // amount.
         EXPECT_EQ(text(24, 26, 29), "F10 = Funktionstastenbelegung");
         EXPECT_EQ(s.plat.screen.col, 59);
       }},
      {"Porto, Briefmarken{Enter}",
       [&] {
         EXPECT_EQ(text(24, 6, 70), pad("                      Esc = Ende       F1 = Hilfe", 70));
         EXPECT_EQ(m.bookings[0].amount, -199);
         EXPECT_EQ(m.bookings[0].account, 815);
         EXPECT_EQ(m.bookings[0].text, "Porto, Briefmarken");
       }},
  });
}

TEST_F(Entry, ZeroOrEmptyAmountIsOfferedAgain) {
  m.opening_balance = 100;
  start_on_empty_line();
  // An empty field, 0 and 00 are each turned down: the field stays open, keeps what was typed and
  // puts the cursor back on its first column, 9.
  steps({
      {"+{Enter}0{Enter}00{Enter}",
       [&] {
         EXPECT_EQ(text(11, 9, 8), "00      ");
         EXPECT_TRUE(s.plat.screen.cursor_visible);
         EXPECT_EQ(s.plat.screen.col, 9);
       }},
      {"{Esc}5{Enter}{Enter}1{Enter}{Enter}",
       [&] {
         EXPECT_EQ(m.bookings[0].amount, 5);
         EXPECT_EQ(m.bookings[0].balance, 105);
         EXPECT_EQ(booking_count(m), 1);
       }},
  });
}

TEST_F(Entry, ExpenseLargerThanTheBalanceIsRefusedAndLocksTheEditor) {
  m.opening_balance = 1000;
  add(500, 0, 3, "Einlage");  // balance 15.00
  start_on_empty_line();
  std::array<uint16_t, kRows * kCols> refused{};
  int beeps = 0;
  steps({
      {"-1501{Enter}{Enter}",
       [&] {
         EXPECT_EQ(booking_count(m), 1);
         EXPECT_TRUE(pos.balance_error);
         EXPECT_EQ(pos.current, 2);
         EXPECT_EQ(pos.cursor_row, 11);
         EXPECT_EQ(number_cell(11), "[+/-]");
         EXPECT_EQ(expense_cell(11), std::string(10, ' '));
         EXPECT_EQ(balance_cell(11), std::string(10, ' '));
         EXPECT_EQ(m.bookings.size(), 1u);  // nothing of the dropped booking is left
         EXPECT_EQ(text(24, 28, 27), "Esc = Ende       F1 = Hilfe");
         refused = s.plat.screen.cells;
         beeps = s.plat.beeps;
       }},
      // Locked: movement, delete, insert, help and leave are dropped.
      {"{Up}8{PgUp}9{Del}S.{Ins}0{Esc}{F1}",
       [&] {
         EXPECT_EQ(s.plat.screen.cells, refused);
         EXPECT_EQ(s.plat.beeps, beeps);
         EXPECT_EQ(pos.current, 2);
         EXPECT_EQ(booking_count(m), 1);
       }},
      // A second refusal keeps the lock; a valid expense ends it.
      {"-99999999{Enter}{Enter}",
       [&] {
         EXPECT_TRUE(pos.balance_error);
         EXPECT_EQ(booking_count(m), 1);
       }},
      {"{Up}", [&] { EXPECT_EQ(pos.current, 2); }},
      {"-1500{Enter}{Enter}{Enter}{Enter}",
       [&] {
         EXPECT_FALSE(pos.balance_error);
         EXPECT_EQ(booking_count(m), 2);
         EXPECT_EQ(m.bookings[1].balance, 0);
         EXPECT_EQ(m.bookings[1].day, 3);  // Enter took the day of the booking above
         EXPECT_EQ(balance_cell(11), "      0.00");
         EXPECT_EQ(expense_cell(11), "     15.00");
         EXPECT_EQ(pos.current, 3);
       }},
      {"{Up}{Up}", [&] { EXPECT_EQ(pos.current, 1); }},
  });
}

TEST_F(Entry, FirstBookingOfAnEmptyCashCannotBeAnExpense) {
  start_on_empty_line();
  steps({
      {"-1{Enter}{Enter}",
       [&] {
         EXPECT_TRUE(pos.balance_error);
         EXPECT_EQ(booking_count(m), 0);
         EXPECT_TRUE(m.bookings.empty());  // the refused booking, balance and all
       }},
      {"+1{Enter}{Enter}1{Enter}{Enter}",
       [&] {
         EXPECT_FALSE(pos.balance_error);
         EXPECT_EQ(booking_count(m), 1);
         EXPECT_EQ(m.bookings[0].balance, 1);
       }},
  });
}

TEST_F(Entry, IncomeAboveTheHighestBalanceIsRefused) {
  m.opening_balance = 99999999;
  start_on_empty_line();
  // 99999999 + 1 would pass the highest balance, so the limit applies to income just as 0 does to
  // expenses.
  run("+1{Enter}{Enter}");
  EXPECT_TRUE(pos.balance_error);
  EXPECT_EQ(booking_count(m), 0);
  EXPECT_TRUE(m.bookings.empty());  // the refused booking, balance and all
  EXPECT_EQ(income_cell(11), std::string(10, ' '));
}

TEST_F(Entry, BalancesAtBothLimitsAreAccepted) {
  m.opening_balance = 99999998;
  start_on_empty_line();
  // Both limits are inclusive: 99999998 + 1 = 99999999, and taking off 99999999 leaves exactly 0.
  run("+1{Enter}{Enter}1{Enter}{Enter}-99999999{Enter}{Enter}{Enter}{Enter}");
  EXPECT_FALSE(pos.balance_error);
  EXPECT_EQ(booking_count(m), 2);
  expect_balances({99999999, 0});
  // The highest balance fills the ten columns of its cell completely.
  EXPECT_EQ(balance_cell(11), "999,999.99");
}

TEST_F(Entry, ReenteringABookingUpdatesEveryLaterBalance) {
  m.opening_balance = 10000;
  for (int i = 1; i <= 8; ++i) add(-1000, 0, static_cast<int16_t>(i), "Ausgabe");
  // Row 15 is the last row of the table and row 11 the first, so bookings 1 to 5 are in view and 6
  // to 8 are below it.
  start_at(5, 15);  // top booking 1
  steps({
      {"-400{Enter}{Enter}{Enter}",
       [&] {
         // Booking 5 becomes 6000 - 400 = 5600 instead of 5000, and the three behind it rise by
         // the same 600, although they are not on the screen.
         expect_balances({9000, 8000, 7000, 6000, 5600, 4600, 3600, 2600});
         EXPECT_EQ(balance_cell(15), "     56.00");
         EXPECT_EQ(day_cell(15), " 5");     // kept with Enter
         // The text field starts at column 59 and the kept text has 7 characters, which puts the
         // cursor on 66.
         EXPECT_EQ(s.plat.screen.col, 66);  // behind the kept text
       }},
      {"{Enter}",
       [&] {
         EXPECT_EQ(m.bookings[4].amount, -400);
         EXPECT_EQ(m.bookings[4].day, 5);
         EXPECT_EQ(m.bookings[4].text, "Ausgabe");
         EXPECT_EQ(booking_count(m), 8);
         // The cursor was on the last row, so the table moves up instead: booking 5 is now on row
         // 14 and booking 2 on row 11.
         EXPECT_EQ(pos.current, 6);  // line down scrolled the table
         EXPECT_EQ(pos.cursor_row, 15);
         EXPECT_EQ(balance_cell(14), "     56.00");
         EXPECT_EQ(balance_cell(11), "     80.00");
       }},
      {"{Down}{Down}", [&] { EXPECT_EQ(balance_cell(15), "     26.00"); }},
  });
}

TEST_F(Entry, ReenteringClearsAnAccountLeftEmptyAndKeepsAnother) {
  m.opening_balance = 1000;
  add(100, 4711, 2, "A");
  add(100, 815, 2, "B");
  start_at(1, 11);
  // An empty account field means no account and stores 0, shown as blanks, whereas Enter in the
  // day and text fields keeps the old value. The second group of keys works on booking 2, where
  // the cursor went by itself.
  run("+100{Enter}{Enter}{Enter}{Enter}+100{Enter}99{Enter}{Enter}{Enter}");
  EXPECT_EQ(m.bookings[0].account, 0);
  EXPECT_EQ(m.bookings[1].account, 99);
  EXPECT_EQ(account_cell(11), std::string(7, ' '));
  EXPECT_EQ(account_cell(12), "     99");
}

TEST_F(Entry, RefusedExistingBookingKeepsItsNewAmountAndIsLocked) {
  add(10000, 0, 1, "A");  // 100.00
  add(-2000, 0, 2, "B");  //  80.00
  add(-7000, 0, 3, "C");  //  10.00
  add(500, 0, 4, "D");    //  15.00
  start_at(2, 12);
  steps({
      {"-3500{Enter}12{Enter}",
       [&] {
         // Booking 3 would fall to -5.00: it is set to 0, booking 4 is left.
         EXPECT_TRUE(pos.balance_error);
         EXPECT_EQ(booking_count(m), 4);
         // The new amount and account stay stored although the balances were refused. Only a new
         // booking at the end of the month is dropped; an existing one waits for a valid entry.
         EXPECT_EQ(m.bookings[1].amount, -3500);
         EXPECT_EQ(m.bookings[1].account, 12);
         // Booking 2 gets 10000 - 3500 = 6500. Booking 3 would get 6500 - 7000 = -500, so it is
         // set to 0 and the recomputation stops before booking 4.
         expect_balances({10000, 6500, 0, 1500});
         EXPECT_EQ(number_cell(12), "[+/-]");
         EXPECT_EQ(expense_cell(12), std::string(10, ' '));
         EXPECT_EQ(text_cell(12), std::string(20, ' '));
         EXPECT_EQ(number_cell(13), "   3 ");  // the other rows were not redrawn
         EXPECT_EQ(balance_cell(13), "     10.00");
       }},
      {"{Down}{Esc}", [&] { EXPECT_EQ(pos.current, 2); }},
      {"-2000{Enter}{Enter}{Enter}{Enter}",
       [&] {
         EXPECT_FALSE(pos.balance_error);
         // The valid amount runs through to the end: 10000 - 2000 = 8000, then 8000 - 7000 = 1000
         // and 1000 + 500 = 1500.
         expect_balances({10000, 8000, 1000, 1500});
         // The refusal came before the day and text fields, so their old values are still there
         // for Enter to keep.
         EXPECT_EQ(m.bookings[1].day, 2);
         EXPECT_EQ(m.bookings[1].text, "B");
         EXPECT_EQ(pos.current, 3);
         EXPECT_EQ(text_cell(12), pad("B", 20));
       }},
  });
}

TEST_F(Entry, RefusedLastBookingStaysABookingOfTheMonth) {
  add(1000, 0, 1, "A");
  add(-500, 0, 2, "B");
  start_at(2, 12);
  // 1000 - 1001 = -1 is refused. Booking 2 is the last one but existed before, so it must not be
  // dropped like a new booking in the same place.
  steps({
      {"-1001{Enter}{Enter}",
       [&] {
         EXPECT_TRUE(pos.balance_error);
         EXPECT_EQ(booking_count(m), 2);
       }},
      {"-600{Enter}{Enter}{Enter}{Enter}",
       [&] {
         EXPECT_EQ(booking_count(m), 2);
         expect_balances({1000, 400});
         EXPECT_EQ(m.bookings[1].text, "B");
         EXPECT_EQ(pos.current, 3);
       }},
  });
}

// One way to fill the day field of a new booking, with the day that must end up stored.
struct DayCase {
  const char* name;
  const char* keys;  // typed into the day field, then the text is ended
  int16_t previous;  // day of booking 1; 0 when the new booking is the first
  int16_t day;
};

// A typed day must lie in 1 to 31, whatever the month; empty or 0 takes the day of the booking
// above. After 32 or 99 the field stays open, and Esc empties it for the next try. In the last
// case no booking lies above, so Enter and 0 are turned down until 2 is typed.
const DayCase kDayCases[] = {
    {"typed", "17{Enter}", 3, 17},
    {"enter takes the previous day", "{Enter}", 9, 9},
    {"zero takes the previous day", "0{Enter}", 9, 9},
    {"31 in any month", "31{Enter}", 3, 31},
    {"32 is offered again", "32{Enter}{Esc}4{Enter}", 3, 4},
    {"99 is offered again", "99{Enter}{Esc}{Enter}", 3, 3},
    {"first booking needs a typed day", "{Enter}0{Enter}{Esc}{Enter}2{Enter}", 0, 2},
};

class DayField : public Entry, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DayField, DayRules) {
  const DayCase& c = GetParam();
  m.opening_balance = 1000;
  if (c.previous > 0) add(100, 0, c.previous, "");
  start_on_empty_line();
  run(std::string("+100{Enter}{Enter}") + c.keys + "{Enter}");
  int n = booking_count(m);
  // Stops the test on a wrong count, because n - 1 is used as an index right below.
  ASSERT_EQ(n, c.previous > 0 ? 2 : 1);
  EXPECT_EQ(m.bookings[n - 1].day, c.day);
  EXPECT_EQ(pos.current, n + 1);
  // The new booking stands on row 11 in both setups. The picture pads the day to two places, so 4
  // is expected with a blank before it.
  EXPECT_EQ(day_cell(11), to_utf8(picture("##", c.day)));
}

// GoogleTest accepts only letters, digits and underscores in these names, so blanks are replaced:
// "31 in any month" becomes 31_in_any_month.
INSTANTIATE_TEST_SUITE_P(Entry, DayField, ::testing::ValuesIn(kDayCases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (ch == ' ') ch = '_';
  return n;
});

TEST_F(Entry, DayFieldIsStillOpenAfterAnInvalidDay) {
  m.opening_balance = 1000;
  start_on_empty_line();
  run("+100{Enter}{Enter}32{Enter}");
  EXPECT_EQ(day_cell(11), "32");
  EXPECT_TRUE(s.plat.screen.cursor_visible);
  // The cursor is back on the first column of the day field, behind which the refused 32 is still
  // shown.
  EXPECT_EQ(s.plat.screen.col, 54);
  EXPECT_EQ(pos.current, 1);
}

TEST_F(Entry, RecomputationStopsAtTheFirstBalanceOutOfRange) {
  m.opening_balance = 99999999;
  m.bookings.resize(3);
  m.bookings[0].amount = 1;
  m.bookings[1].amount = -5;
  m.bookings[2].amount = -5;
  // The two arbitrary balances act as markers: they survive only if the recomputation stops before
  // reaching them.
  m.bookings[1].balance = 123;
  m.bookings[2].balance = 456;
  pos.current = 1;
  draw();
  auto before = s.plat.screen.cells;
  recompute_balances(p, p.pal, p.month, p.editor);
  EXPECT_TRUE(pos.balance_error);
  // 99999999 + 1 is too high, so the first balance becomes 0. The amounts of -5 behind it would
  // have brought the sum back into range, but they are not tried.
  expect_balances({0, 123, 456});
  EXPECT_EQ(s.plat.screen.cells, before);  // not redrawn
  m.opening_balance = 100;
  recompute_balances(p, p.pal, p.month, p.editor);
  EXPECT_FALSE(pos.balance_error);
  // 100 + 1 = 101, then 96 and 91. Success also clears the lock and redraws the table.
  expect_balances({101, 96, 91});
  EXPECT_EQ(balance_cell(13), "      0.91");
}

TEST_F(Entry, RecomputationOnTheEmptyLineOnlyRedraws) {
  add(100, 0, 1, "A");
  m.bookings[0].balance = 7;  // as stored, not recomputed
  pos.current = 2;
  pos.cursor_row = 12;
  // Set by hand, so that the check below shows that the call clears it even with no booking to
  // compute.
  pos.balance_error = true;
  draw_booking_screen(p, p.pal, p.version);
  recompute_balances(p, p.pal, p.month, p.editor);
  EXPECT_FALSE(pos.balance_error);
  // The stored 7 does not fit the amount of 100, so it would have changed if booking 1 had been
  // computed.
  EXPECT_EQ(m.bookings[0].balance, 7);
  EXPECT_EQ(balance_cell(11), "      0.07");
}

TEST_F(Entry, LoadedBalancesAreShownAsStoredUntilABookingIsEnteredAgain) {
  m.opening_balance = 1000;
  add(100, 0, 1, "A");
  add(100, 0, 1, "B");
  add(100, 0, 1, "C");
  m.bookings[0].balance = 5;  // none of them matches its amount
  m.bookings[1].balance = 77777;
  m.bookings[2].balance = -300;
  start_at(2, 12);
  steps({
      {"",
       [&] {
         EXPECT_EQ(balance_cell(11), "      0.05");
         EXPECT_EQ(balance_cell(12), "    777.77");
         EXPECT_EQ(balance_cell(13), "     -3.00");
       }},
      {"+200{Enter}{Enter}{Enter}{Enter}",
       [&] {
         // The recomputation starts at the current booking from the stored balance above it: 5 +
         // 200 = 205, then 205 + 100 = 305. Booking 1 keeps its 5, and the opening balance plays
         // no part.
         expect_balances({5, 205, 305});
         EXPECT_EQ(balance_cell(11), "      0.05");
         EXPECT_EQ(balance_cell(12), "      2.05");
         EXPECT_EQ(balance_cell(13), "      3.05");
       }},
  });
}

TEST_F(Entry, AmountsFarOutsideTheRangeAreRefusedWithoutOverflow) {
  m.opening_balance = 2100000000;
  add(100, 0, 1, "A");
  m.bookings.resize(2);
  m.bookings[0].balance = 2000000000;
  m.bookings[1].amount = 2000000000;
  start_at(1, 11);
  // 2100000000 + 99999999 = 2199999999 is above the int32_t maximum of 2147483647. Signed overflow
  // is undefined in C++, so the sum has to be formed in a wider type before it is compared with
  // the limits.
  run("+99999999{Enter}{Enter}");
  EXPECT_TRUE(pos.balance_error);
  EXPECT_EQ(m.bookings[0].balance, 0);
}

}  // namespace
}  // namespace tb::test
