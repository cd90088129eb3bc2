/*
 * Turns the month name and year text of a record into a MonthKey and builds on it the day checks,
 * the sorting and the comparison of years. month_key is the gate: it returns false for a month
 * without a calendar date, and date_problems, calendar_order and months_of_other_years each deal
 * with that case. days_in_month has no such check and expects a key that month_key has filled.
 */
#include "export/calendar.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace tb {

namespace {

bool four_digit_year(const Bytes& year) {
  return year.size() == 4 &&
         std::all_of(year.begin(), year.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool month_key(const MonthRecord& m, MonthKey& key) {
  const int month = month_number(m.month_name);
  if (month == 0 || !four_digit_year(m.year)) return false;
  key = {std::stoi(m.year), month};
  return true;
}

int days_in_month(const MonthKey& key) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int y = key.year;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return key.month == 2 && leap ? 29 : kDays[key.month - 1];
}

std::string date_text(int year, int month, int day) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", day, month, year);
  return buf;
}

namespace {

// Days since 1 March of year 0.
int64_t day_count(const Date& d) {
  // Counting years from March puts the leap day at the end, so the month term needs no leap case:
  // (153 * m + 2) / 5 gives 0, 31, 61 for March, April, May. From 28 February 2024 (y 2023, m 11)
  // to 1 March 2024 (y 2024, m 0) is 739251 - 739249 = 2 days.
  const int y = d.month <= 2 ? d.year - 1 : d.year;
  const int m = d.month <= 2 ? d.month + 9 : d.month - 3;
  return int64_t{365} * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + d.day - 1;
}

}  // namespace

int64_t days_between(const Date& from, const Date& to) { return day_count(to) - day_count(from); }

std::string month_and_year(const MonthRecord& m) { return to_utf8(m.month_name + " " + m.year); }

std::vector<std::string> date_problems(const MonthRecord& m) {
  std::vector<std::string> problems;
  if (month_number(m.month_name) == 0)
    problems.push_back("Monatsname \"" + to_utf8(m.month_name) + "\" unbekannt");
  if (!four_digit_year(m.year))
    problems.push_back("Jahr \"" + to_utf8(m.year) + "\" ist keine vierstellige Zahl");
  MonthKey key;
  // Without a known month and year no day can be judged, so the bookings are left unchecked.
  if (!month_key(m, key)) return problems;
  for (size_t i = 0; i < m.bookings.size(); ++i) {
    const std::string booking = "Buchung " + std::to_string(booking_number(i));
    const int day = m.bookings[i].day;
    if (day == 0)
      problems.push_back(booking + " hat keinen Tag");
    else if (day < 0 || day > days_in_month(key))
      problems.push_back(booking + ": Tag " + std::to_string(day) + " gibt es im " +
                         month_and_year(m) + " nicht");
  }
  return problems;
}

std::vector<size_t> calendar_order(const std::vector<LoadedMonth>& months) {
  std::vector<MonthKey> keys(months.size());
  std::vector<bool> placed(months.size());
  for (size_t i = 0; i < months.size(); ++i) placed[i] = month_key(months[i].month, keys[i]);
  std::vector<size_t> order(months.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) -> bool {
    // Months with a date come first; two without one compare as equal, so the stable sort keeps
    // them as given.
    if (placed[a] != placed[b]) return placed[a];
    return placed[a] && keys[a] < keys[b];
  });
  return order;
}

std::vector<std::string> months_of_other_years(const std::vector<LoadedMonth>& months,
                                               const std::string& year_word,
                                               const std::string& why) {
  std::vector<std::string> lines;
  const LoadedMonth* first = nullptr;
  MonthKey first_key;
  for (size_t i : calendar_order(months)) {
    const LoadedMonth& lm = months[i];
    MonthKey key;
    if (!month_key(lm.month, key)) continue;
    if (!first) {
      first = &lm;
      first_key = key;
    } else if (key.year != first_key.year) {
      std::string line = lm.name + ": " + month_and_year(lm.month);
      line += " liegt nicht im " + year_word + " " + std::to_string(first_key.year);
      line += " von " + first->name + " (" + why + ")";
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

}  // namespace tb
