#pragma once
// Month, settings and key files written the way the program writes them, to
// put on a test drive before a run.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp437/cp437.h"

namespace tb::test {

struct Booking {
  int32_t amount;
  int32_t account;
  int16_t day;
  std::string text;  // UTF-8
};

inline std::string number_line(int64_t v) {
  return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v) + " \r\n";
}

inline std::string text_line(const std::string& utf8) { return cp(utf8) + "\r\n"; }

// Header and bookings with their running balances; texts in UTF-8.
inline std::string month_file(const std::string& firm, int start_page, const std::string& month,
                              const std::string& year, int32_t opening,
                              const std::vector<Booking>& bookings) {
  std::string out = text_line(firm) + number_line(start_page) + text_line(month) + text_line(year) +
                    number_line(opening);
  int32_t balance = opening;
  for (const auto& b : bookings) {
    balance += b.amount;
    out += number_line(b.amount) + number_line(b.account) + number_line(balance) +
           number_line(b.day) + text_line(b.text);
  }
  return out;
}

// The worked example's month, Muster GmbH in Januar 1991 from page 1 with
// 5.00 in the cash box, with these bookings.
inline std::string muster_january(const std::vector<Booking>& bookings) {
  return month_file("Muster GmbH", 1, "Januar", "1991", 500, bookings);
}

// n incomes of 1.00 each, on days that never decrease.
inline std::vector<Booking> incomes(int n) {
  std::vector<Booking> out;
  for (int i = 1; i <= n; ++i)
    out.push_back({100, 0, static_cast<int16_t>(1 + (i - 1) * 28 / n), "Einlage"});
  return out;
}

// Settings: data directory, colour mode 1, printer type 1.
inline std::string settings_file(const std::string& data_dir) {
  return data_dir + "\r\n" + number_line(1) + number_line(1);
}

// Nine texts, one line each.
inline std::string key_file(const std::vector<std::string>& texts) {
  std::string out;
  for (int i = 0; i < 9; ++i) out += text_line(i < static_cast<int>(texts.size()) ? texts[i] : "");
  return out;
}

}  // namespace tb::test
