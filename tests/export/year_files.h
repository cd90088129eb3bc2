#pragma once
// A year of month files as the program writes them: twelve months of 2026,
// each carried over from the one before (its closing balance as opening
// balance, its next page as first page), with texts that need care in CSV
// and in a journal.
#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"
#include "scenario/month_files.h"

namespace tb::test {

struct YearMonth {
  std::string file;  // JAN26.TRM ...
  std::string name;  // Januar ... (UTF-8)
  int month;         // 1..12
  int start_page;
  int32_t opening;
  std::vector<Booking> bookings;
  std::vector<int32_t> balances;  // after each booking
  int32_t closing() const { return balances.empty() ? opening : balances.back(); }
  std::string bytes() const {
    return month_file("Müller & Söhne", start_page, name, "2026", opening, bookings);
  }
};

inline int days_of(int month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return days[month - 1];
}

inline std::vector<YearMonth> year_2026() {
  static const char* const files[12] = {"JAN26.TRM", "FEB26.TRM", "MRZ26.TRM", "APR26.TRM",
                                        "MAI26.TRM", "JUN26.TRM", "JUL26.TRM", "AUG26.TRM",
                                        "SEP26.TRM", "OKT26.TRM", "NOV26.TRM", "DEZ26.TRM"};
  static const char* const names[12] = {"Januar",    "Februar", "März",     "April",
                                        "Mai",       "Juni",    "Juli",     "August",
                                        "September", "Oktober", "November", "Dezember"};
  // 0, 28 and 29 bookings meet the page rule at its edges.
  static const int counts[12] = {3, 0, 28, 29, 5, 57, 1, 10, 2, 30, 4, 6};
  static const char* const texts[] = {"Einlage",       "Porto; Briefmarken",
                                      "Sag \"Hallo\"", "Müller & Söhne",
                                      "-Rabatt",       "=1+1",
                                      "  Wechselgeld", "Komma, Punkt.",
                                      "ß½░│",          "",
                                      "@Kasse",        "Miete"};
  static const int32_t accounts[] = {0, 4711, 8400, 9999999};
  std::vector<YearMonth> year;
  int page = 1;
  int32_t balance = 150000;
  for (int m = 0; m < 12; ++m) {
    YearMonth ym{files[m], names[m], m + 1, page, balance, {}, {}};
    const int n = counts[m];
    for (int i = 0; i < n; ++i) {
      // Incomes and expenses in turn; the expenses stay below the incomes.
      const int32_t amount = i % 2 == 0 ? 12345 + 100 * i : -(4321 + 7 * i);
      const int16_t day = static_cast<int16_t>(1 + i * (days_of(m + 1) - 1) / std::max(n, 1));
      ym.bookings.push_back({amount, accounts[(i + m) % 4], day, texts[(i + m) % 12]});
      balance += amount;
      ym.balances.push_back(balance);
    }
    year.push_back(ym);
    page += n == 0 ? 0 : (n - 1) / 28 + 1;
  }
  return year;
}

// Cents with a decimal comma, as the exports write them.
inline std::string money(int64_t cents) {
  const int64_t mag = cents < 0 ? -cents : cents;
  const std::string fraction = std::to_string(mag % 100);
  return (cents < 0 ? "-" : "") + std::to_string(mag / 100) + "," +
         (fraction.size() < 2 ? "0" : "") + fraction;
}

// A month file with the stored running balance of booking k replaced.
inline std::string with_stored_balance(const std::string& file, int k, int32_t balance) {
  size_t at = 0;
  for (int line = 0; line < 5 * k + 2; ++line) at = file.find("\r\n", at) + 2;
  const size_t end = file.find("\r\n", at) + 2;
  return file.substr(0, at) + number_line(balance) + file.substr(end);
}

// The year written into a fresh directory.
struct YearOnDisk {
  TempDir tmp;
  std::string dir = tmp.path;
  std::vector<YearMonth> year = year_2026();
  YearOnDisk() {
    for (const YearMonth& ym : year) rewrite(ym);
  }
  void rewrite(const YearMonth& ym) const { write_file(dir + "/" + ym.file, ym.bytes()); }
};

}  // namespace tb::test
