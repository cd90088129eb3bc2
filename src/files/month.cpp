#include "files/month.h"

#include <algorithm>
#include <limits>
#include <string>

#include "files/picture.h"

namespace tb {
namespace {

// floor(a / b) for b > 0, also for negative a (the page of booking 0 is the
// page before the start page).
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int16_t clamp16(int v) {
  return static_cast<int16_t>(
      std::clamp<int>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// The year text as a number the way the old BASIC read it: leading blanks,
// then a number as the files hold it.
int64_t year_value(const Bytes& text) {
  constexpr int64_t kHeld = 1'000'000'000'000;
  const size_t first = text.find_first_not_of(' ');
  if (first == Bytes::npos) return 0;
  return number_value(std::string_view(text).substr(first), -kHeld, kHeld);
}

}  // namespace

const Bytes& month_name(int n) {
  static const Bytes names[12] = {cp("Januar"),    cp("Februar"), cp("März"),     cp("April"),
                                  cp("Mai"),       cp("Juni"),    cp("Juli"),     cp("August"),
                                  cp("September"), cp("Oktober"), cp("November"), cp("Dezember")};
  static const Bytes none;
  return n >= 1 && n <= 12 ? names[n - 1] : none;
}

int month_number(const Bytes& name) {
  for (int n = 1; n <= 12; ++n)
    if (month_name(n) == name) return n;
  return 0;
}

void clear_bookings(MonthRecord& m) {
  m.bookings.clear();
  m.bookings.reserve(kMaxBookings);
}

void clear_month(MonthRecord& m) {
  clear_bookings(m);
  m.opening_balance = 0;
  m.firm.clear();
  m.month_name.clear();
  m.year.clear();
  m.start_page = 0;
}

int page_shown(const MonthRecord& m) {
  return m.bookings.empty() ? m.start_page : page_of_booking(m, booking_count(m));
}

int page_of_booking(const MonthRecord& m, int n) {
  return m.start_page + floor_div(n - 1, kBookingsPerPage);
}

int32_t closing_balance(const MonthRecord& m) {
  return m.bookings.empty() ? m.opening_balance : m.bookings.back().balance;
}

bool balance_in_range(int64_t balance) { return balance >= 0 && balance <= kHighestBalance; }

int32_t balance_before(const MonthRecord& m, size_t i) {
  return i == 0 ? m.opening_balance : m.bookings[i - 1].balance;
}

int64_t balance_following(const MonthRecord& m, size_t i) {
  return int64_t{balance_before(m, i)} + m.bookings[i].amount;
}

std::optional<size_t> update_running_balances(MonthRecord& m, size_t first) {
  for (size_t i = first; i < m.bookings.size(); ++i) {
    const int64_t balance = balance_following(m, i);
    if (!balance_in_range(balance)) return i;
    m.bookings[i].balance = static_cast<int32_t>(balance);
  }
  return std::nullopt;
}

// The totals of a month can pass the 32-bit range when large sums go in and
// out again; they are summed wider and held at the range's end instead of
// overflowing.
int64_t income_total(const MonthRecord& m) {
  int64_t sum = 0;
  for (const Booking& b : m.bookings)
    if (b.amount > 0) sum += b.amount;
  return sum;
}

int64_t expense_total(const MonthRecord& m) {
  int64_t sum = 0;
  for (const Booking& b : m.bookings)
    if (b.amount <= 0) sum -= b.amount;
  return sum;
}

void advance_to_next_month(MonthRecord& m) {
  int n = month_number(m.month_name);
  if (n == 12) {
    m.month_name = month_name(1);
    m.year = std::to_string(year_value(m.year) + 1);
    m.start_page = 1;
  } else if (n >= 1) {
    m.month_name = month_name(n + 1);
    m.start_page = clamp16(m.start_page + floor_div(booking_count(m) - 1, kBookingsPerPage) + 1);
  }
  int32_t closing = closing_balance(m);
  clear_bookings(m);
  m.opening_balance = closing;
}

}  // namespace tb
