#pragma once
// The month record: header and bookings of the one month in memory, the
// values its month file holds, and the arithmetic on them.
#include <array>
#include <cstdint>

#include "platform/cp437.h"

namespace tb {

constexpr int kMaxBookings = 999;
constexpr int kBookingsPerPage = 28;
constexpr int kCentsPerUnit = 100;
constexpr int32_t kHighestBalance = 99'999'999;

struct MonthRecord {
  Bytes firm;
  int16_t start_page = 0;
  Bytes month_name;
  Bytes year;
  int16_t count = 0;
  // Indexed 1..999; balance[0] is the opening balance. One spare element past
  // the last booking stays 0, which the printout reads.
  std::array<int32_t, kMaxBookings + 2> amount{};
  std::array<int32_t, kMaxBookings + 2> account{};
  std::array<int32_t, kMaxBookings + 2> balance{};
  std::array<int16_t, kMaxBookings + 2> day{};
  std::array<Bytes, kMaxBookings + 2> text{};
  // Editing position of the booking editor.
  int16_t current = 0;
  int16_t cursor_row = 11;
  bool balance_error = false;
};

// Month name n = 1..12 ("Januar" .. "Dezember"), code page 437.
const Bytes& month_name(int n);
// 1..12 for a name of the table (exact comparison), 0 otherwise.
int month_number(const Bytes& name);

// No bookings any more: lines 1 to 999 and the spare one empty, the count 0.
// The opening balance and the header stay.
void clear_bookings(MonthRecord& m);
// An empty month: no header, no bookings, an opening balance of 0.
void clear_month(MonthRecord& m);
int page_shown(const MonthRecord& m);
int page_of_booking(const MonthRecord& m, int i);
int32_t closing_balance(const MonthRecord& m);
// A running balance the month may hold: 0 to 999,999.99, both included.
bool balance_in_range(int64_t balance);
// The running balance booking i (1 .. 999) must hold: the one before it plus
// its amount, wider than the stored values so that values near the limits of
// 32 bits are refused instead of wrapping round.
int64_t balance_following(const MonthRecord& m, int i);
// The running balances of the bookings from first (at least 1) to the last
// one, each following the one before. Stops at the first balance out of
// range, which keeps what it held, and returns that booking's number; 0 when
// every balance is in range.
int update_running_balances(MonthRecord& m, int first);
// Exact sums in cents: 999 bookings can add up to more than 32 bits hold.
int64_t income_total(const MonthRecord& m);
int64_t expense_total(const MonthRecord& m);
void advance_to_next_month(MonthRecord& m);

}  // namespace tb
