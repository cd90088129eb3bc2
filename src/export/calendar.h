#pragma once
// The calendar behind a month record: which month of which year it is, the
// date of each booking, and the order of several months.
#include <compare>
#include <cstdint>
#include <string>
#include <vector>

#include "export/month_set.h"
#include "platform/platform.h"

namespace tb {

struct MonthKey {
  int year = 0;
  int month = 0;  // 1..12
  auto operator<=>(const MonthKey&) const = default;
};

// The month of the month name (exactly as in the month-name table) and the
// year of a year text of four digits; false when either is something else.
bool month_key(const MonthRecord& m, MonthKey& key);

int days_in_month(const MonthKey& key);

// "08.05.2026", as the check lines write a day.
std::string date_text(int year, int month, int day);
// Days from one date to another (negative when it lies before).
int64_t days_between(const Date& from, const Date& to);

// "März 2026", as the month record names it (UTF-8).
std::string month_and_year(const MonthRecord& m);

// What keeps a month from having a date for every booking, one text each:
// an unknown month name, a year that is no four-digit number, bookings
// without a day or on a day the month does not have. Empty when all is well.
std::vector<std::string> date_problems(const MonthRecord& m);

// Indexes of the months in calendar order; months of the same calendar month
// keep their order, months without one come last.
std::vector<size_t> calendar_order(const std::vector<LoadedMonth>& months);

// The months of another year than the first of them in calendar order, one
// line each: "JAN27.TRM: Januar 2027 liegt nicht im <year_word> 2026 von
// DEZ26.TRM (<why>)". Months without a date of the calendar are passed over.
std::vector<std::string> months_of_other_years(const std::vector<LoadedMonth>& months,
                                               const std::string& year_word,
                                               const std::string& why);

}  // namespace tb
