#pragma once
// The figures of a year report as tarumbello --report hands them to the PDF
// maker: UTF-8 text, one record a line, fields between tabs, amounts in
// cents (the writer's header in the program names every record).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

struct ReportMonth {
  int month = 0;     // 1..12
  std::string name;  // "März 2026"
  std::string file;  // "" for a missing month
  bool missing = false;
  int64_t bookings = 0;
  int64_t opening = 0;
  int64_t income = 0;
  int64_t expense = 0;
  int64_t closing = 0;
  std::string verdict;  // "ok" or what is wrong
};

struct ReportAccount {
  int64_t account = 0;  // 0: without an account
  std::string name;
  int64_t income = 0;
  int64_t expense = 0;
};

struct ReportData {
  std::string firm;
  int year = 0;
  std::vector<std::string> findings;  // lines of the year check that are not ok
  std::vector<ReportMonth> months;    // in calendar order, missing months among them
  int64_t bookings = 0, opening = 0, income = 0, expense = 0, closing = 0;  // the year
  std::vector<ReportAccount> accounts;
};

// Reads the text; "" when it is a whole report, else what is wrong with it
// ("Zeile 4: ...").
std::string parse_report_data(std::string_view text, ReportData& out);

// Cents with a decimal comma and no thousands separator, as the year check
// and the statements write them: "-1234,05".
std::string euro(int64_t cents);

}  // namespace tb
