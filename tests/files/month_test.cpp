/*
 * Checks the arithmetic on a month held in memory: its names, page numbers, totals, running
 * balances and the step to the next month. Tests that need a record build their own with
 * month_with, call the function under test and compare the fields, so they share no state and can
 * run in any order. Page expectations rest on 28 bookings to a page, counted from start_page.
 */
#include "files/month.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

// A month with count bookings of 100 cents each on top of the opening balance.
MonthRecord month_with(int count, int start_page, const char* name_utf8 = "Juni") {
  MonthRecord m;
  m.firm = "Verein";
  m.month_name = cp(name_utf8);
  m.year = "1991";
  m.start_page = static_cast<int16_t>(start_page);
  m.opening_balance = 500;
  // The opening balance must be set before this loop: closing_balance falls back to it while there
  // are no bookings, then returns the last booking's balance. Booking i therefore holds 500 + 100
  // * i, for example 800 after three.
  for (int i = 1; i <= count; ++i)
    m.bookings.push_back(
        {.day = 1, .amount = 100, .account = i, .balance = closing_balance(m) + 100, .text = "x"});
  return m;
}

void expect_no_bookings_left(const MonthRecord& m) { EXPECT_TRUE(m.bookings.empty()); }

TEST(MonthRecord, MonthNamesAreTheTwelveGermanNames) {
  EXPECT_EQ(month_name(1), "Januar");
  // The name is kept in the program's one-byte code page, where 0x84 is the a umlaut, so names
  // written in UTF-8 go through cp() before they are compared.
  EXPECT_EQ(month_name(3), "M\x84rz");
  EXPECT_EQ(month_name(12), "Dezember");
  EXPECT_EQ(month_name(0), "");
  EXPECT_EQ(month_name(13), "");
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(month_number(month_name(n)), n);
  // The lookup is exact: other case, a trailing space or an empty name gives 0, which is no month.
  EXPECT_EQ(month_number("januar"), 0);
  EXPECT_EQ(month_number("Januar "), 0);
  EXPECT_EQ(month_number(""), 0);
}

TEST(MonthRecord, ClearEmptiesEverythingIncludingTheOpeningBalance) {
  MonthRecord m = month_with(30, 4);
  clear_month(m);
  EXPECT_EQ(m.firm, "");
  EXPECT_EQ(m.month_name, "");
  EXPECT_EQ(m.year, "");
  EXPECT_EQ(m.start_page, 0);
  EXPECT_EQ(booking_count(m), 0);
  EXPECT_EQ(m.opening_balance, 0);
  expect_no_bookings_left(m);
}

TEST(MonthRecord, PageShownAndPageOfBooking) {
  struct Case {
    // A page changes after each multiple of 28: 999 bookings from page 1 end on 1 + 998 / 28 = 36.
    // An empty month still shows its start page.
    int count, start, shown;
  } cases[] = {{0, 5, 5}, {1, 5, 5}, {28, 5, 5}, {29, 5, 6}, {56, 5, 6}, {57, 5, 7}, {999, 1, 36}};
  for (const auto& c : cases)
    EXPECT_EQ(page_shown(month_with(c.count, c.start)), c.shown) << c.count;

  MonthRecord m = month_with(60, 3);
  EXPECT_EQ(page_of_booking(m, 1), 3);
  EXPECT_EQ(page_of_booking(m, 28), 3);
  EXPECT_EQ(page_of_booking(m, 29), 4);
  EXPECT_EQ(page_of_booking(m, 57), 5);
  EXPECT_EQ(page_of_booking(m, 0), 2);  // floor((0 - 1) / 28) = -1
}

TEST(MonthRecord, ClosingBalanceIsTheLastRunningBalanceOrTheOpening) {
  EXPECT_EQ(closing_balance(month_with(0, 1)), 500);
  EXPECT_EQ(closing_balance(month_with(3, 1)), 800);
}

TEST(MonthRecord, TotalsSplitIncomeFromExpensesAndCountOnlyBookings) {
  MonthRecord m = month_with(0, 1);
  // Expenses are summed as a positive number, 199 + 1 = 200, and the zero adds to neither side.
  const int32_t amounts[] = {250, -199, 1000, 0, -1};
  for (int32_t a : amounts) {
    Booking& b = m.bookings.emplace_back();
    b.amount = a;
  }
  EXPECT_EQ(income_total(m), 1250);
  EXPECT_EQ(expense_total(m), 200);
}

TEST(MonthRecord, TotalsPastTheIntegerRangeAreExact) {
  MonthRecord m = month_with(0, 1);
  for (int i = 1; i <= 60; ++i)
    m.bookings.emplace_back().amount = i % 2 ? kHighestBalance : -kHighestBalance;
  // Thirty bookings fall on each side; int64_t{30} makes the expected product 64 bits wide.
  EXPECT_EQ(income_total(m), int64_t{30} * kHighestBalance);
  EXPECT_EQ(expense_total(m), int64_t{30} * kHighestBalance);
}

TEST(MonthRecord, AdvanceDezemberStartsTheNextYearOnPageOne) {
  MonthRecord m = month_with(40, 17, "Dezember");
  advance_to_next_month(m);
  EXPECT_EQ(m.month_name, "Januar");
  EXPECT_EQ(m.year, "1992");
  EXPECT_EQ(m.start_page, 1);
  EXPECT_EQ(m.firm, "Verein");
  EXPECT_EQ(m.opening_balance, 500 + 40 * 100);
  EXPECT_EQ(booking_count(m), 0);
  expect_no_bookings_left(m);
}

TEST(MonthRecord, AdvanceWithinTheYearContinuesThePages) {
  struct Case {
    const char* from;
    const char* to;
    // The next month starts on the page after the last one used: 57 bookings from page 3 fill 3
    // and 4 and begin 5, so it starts on 6.
    int start, count, next_start;
  } cases[] = {
      {"Juni", "Juli", 3, 57, 6},
      {"Januar", "Februar", 5, 1, 6},
      {"Februar", "März", 5, 28, 6},
      {"März", "April", 5, 29, 7},
      {"November", "Dezember", 5, 56, 7},
      {"Mai", "Juni", 5, 0, 5},  // no bookings: the next month starts on the same page
  };
  for (const auto& c : cases) {
    MonthRecord m = month_with(c.count, c.start, c.from);
    advance_to_next_month(m);
    EXPECT_EQ(m.month_name, cp(c.to)) << c.from;
    EXPECT_EQ(m.year, "1991") << c.from;
    EXPECT_EQ(m.start_page, c.next_start) << c.from << " " << c.count;
    EXPECT_EQ(m.opening_balance, 500 + 100 * c.count) << c.from;
    EXPECT_EQ(booking_count(m), 0);
    expect_no_bookings_left(m);
  }
}

TEST(MonthRecord, AdvanceOfAnUnknownMonthNameKeepsTheHeaderButCarriesTheBalance) {
  for (const char* name : {"Juin", "juni", "", "Dezember "}) {
    MonthRecord m = month_with(30, 4, name);
    advance_to_next_month(m);
    EXPECT_EQ(m.month_name, name);
    EXPECT_EQ(m.year, "1991");
    // The 30 bookings reached page 5, but without a known month the start page stays as it was.
    EXPECT_EQ(m.start_page, 4);
    EXPECT_EQ(m.opening_balance, 3500);
    EXPECT_EQ(booking_count(m), 0);
    expect_no_bookings_left(m);
  }
}

TEST(MonthRecord, AdvanceDezemberReadsTheYearTextAsANumber) {
  struct Case {
    const char* year;
    // Reading stops at the first character that is no digit, so "19x1" counts as 19 and "abcd" as
    // 0, and leading zeros are lost. The fourteen nines give 10^12 + 1: a huge number is capped
    // before the one is added.
    const char* next;
  } cases[] = {{"1999", "2000"}, {"0099", "100"},   {"", "1"},
               {"19x1", "20"},   {"abcd", "1"},     {" 1991", "1992"},
               {"-5", "-4"},     {"+1991", "1992"}, {"99999999999999", "1000000000001"}};
  for (const auto& c : cases) {
    MonthRecord m = month_with(0, 2, "Dezember");
    m.year = c.year;
    advance_to_next_month(m);
    EXPECT_EQ(m.year, c.next) << c.year;
  }
}

// From the first booking asked for on, each balance follows the one before;
// the first one out of range stops it, keeps what it held and is named.
TEST(MonthRecord, RunningBalancesStopAtTheFirstOneOutOfRange) {
  MonthRecord m = month_with(4, 1);
  m.bookings[1].amount = 300;
  // The argument is a zero-based index; starting at 1 builds on bookings[0].balance, 600 + 300 =
  // 900.
  EXPECT_EQ(update_running_balances(m, 1), std::nullopt);
  EXPECT_EQ(m.bookings[0].balance, 600);
  EXPECT_EQ(m.bookings[1].balance, 900);
  EXPECT_EQ(m.bookings[3].balance, 1100);

  m.bookings[2].amount = -1000;
  m.bookings[3].balance = 77;
  // Starting at 0 builds on the opening balance. Index 2 would come to 900 - 1000 = -100, which is
  // out of range, so 77 marks that the booking after it is left alone.
  EXPECT_EQ(update_running_balances(m, 0), 2u);
  EXPECT_EQ(m.bookings[1].balance, 900);
  EXPECT_EQ(m.bookings[2].balance, 1000);  // as it was
  EXPECT_EQ(m.bookings[3].balance, 77);    // not reached

  // The upper limit stops it too: 900 is already there, so adding kHighestBalance goes past it.
  m.bookings[2].amount = kHighestBalance;
  EXPECT_EQ(update_running_balances(m, 2), 2u);
}

}  // namespace
}  // namespace tb
