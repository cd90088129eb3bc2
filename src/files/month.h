#pragma once
// The month record: header and bookings of the one month in memory, the
// values its month file holds, and the arithmetic on them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/cp437/cp437.h"

namespace tb {

constexpr int kMaxBookings = 999;
constexpr int kBookingsPerPage = 28;
constexpr int kCentsPerUnit = 100;
constexpr int32_t kHighestBalance = 99'999'999;

// One booking: its day of the month, the amount in cents (above 0 income,
// below 0 expense), the account (0 for none), its text and the running
// balance after it (the numbers first, so that nothing pads the value).
struct Booking {
  int16_t day = 0;
  int32_t amount = 0;
  int32_t account = 0;
  int32_t balance = 0;
  Bytes text;
  bool operator==(const Booking&) const = default;
};

struct MonthRecord {
  Bytes firm;
  int16_t start_page = 0;
  Bytes month_name;
  Bytes year;
  int32_t opening_balance = 0;  // the cash before the first booking
  // At most kMaxBookings, in the order they were entered or inserted; a
  // cleared record has room for all of them, as the month always had.
  std::vector<Booking> bookings;
};

// The user knows a booking by its number, its place in the month counted
// from 1: the booking table, the printout, the exports and the change log
// show bookings[i] as number i + 1.
constexpr int booking_number(size_t index) { return static_cast<int>(index) + 1; }
// The booking numbered n, 1 to the booking count.
inline Booking& booking_numbered(MonthRecord& m, int n) {
  return m.bookings[static_cast<size_t>(n - 1)];
}
inline const Booking& booking_numbered(const MonthRecord& m, int n) {
  return m.bookings[static_cast<size_t>(n - 1)];
}
// The number of bookings, which is also the number of the last one.
inline int booking_count(const MonthRecord& m) { return static_cast<int>(m.bookings.size()); }

// Month name n = 1..12 ("Januar" .. "Dezember"), code page 437.
const Bytes& month_name(int n);
// 1..12 for a name of the table (exact comparison), 0 otherwise.
int month_number(const Bytes& name);

// No bookings any more; the opening balance and the header stay.
void clear_bookings(MonthRecord& m);
// An empty month: no header, no bookings, an opening balance of 0.
void clear_month(MonthRecord& m);
int page_shown(const MonthRecord& m);
// The page of booking number n (from 1); the page before the start page for
// number 0.
int page_of_booking(const MonthRecord& m, int n);
int32_t closing_balance(const MonthRecord& m);
// A running balance the month may hold: 0 to 999,999.99, both included.
bool balance_in_range(int64_t balance);
// The running balance before bookings[i]: the one of the booking before it,
// the opening balance for the first.
int32_t balance_before(const MonthRecord& m, size_t i);
// The running balance bookings[i] must hold: the one before it plus its
// amount, wider than the stored values so that values near the limits of
// 32 bits are refused instead of wrapping round.
int64_t balance_following(const MonthRecord& m, size_t i);
// The running balances of the bookings from bookings[first] to the last one,
// each following the one before. Stops at the first balance out of range,
// which keeps what it held, and returns that booking's index; nothing when
// every balance is in range.
std::optional<size_t> update_running_balances(MonthRecord& m, size_t first);
// Exact sums in cents: 999 bookings can add up to more than 32 bits hold.
int64_t income_total(const MonthRecord& m);
int64_t expense_total(const MonthRecord& m);
void advance_to_next_month(MonthRecord& m);

}  // namespace tb
