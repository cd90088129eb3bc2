#pragma once
// The year report for the annual audit (Kassenprüfung): the figures of the
// year check for each month, the year's totals and the totals per account,
// as the text the PDF maker draws the report from. The report and the check
// are made from the same figures, so they can never disagree.
#include <cstdint>
#include <string>
#include <vector>

#include "export/account_names.h"
#include "export/month_set.h"
#include "export/year_check.h"

namespace tb {

struct AccountTotal {
  int32_t account = 0;  // 0: bookings without an account
  std::string name;     // from KONTEN.TXT, "" when it has none
  int64_t income = 0;
  int64_t expense = 0;
};

struct YearReport {
  std::string firm;  // of the first month
  int year = 0;
  YearCheck check;
  std::vector<AccountTotal> accounts;  // by account number
  size_t bookings = 0;
  int64_t income = 0;
  int64_t expense = 0;
  int64_t opening = 0;  // of the first month
  int64_t closing = 0;  // of the last month
};

// What keeps months from one report: a month without a month and year of
// the calendar, months of more than one year, a month given twice.
std::vector<std::string> report_problems(const std::vector<LoadedMonth>& months);

// The months must have no report_problems.
YearReport year_report(const std::vector<LoadedMonth>& months, const AccountNames& names);

// The report as the PDF maker reads it (tarumbello-pdf --report): UTF-8,
// one record a line, its fields between tabs, amounts in cents:
//   Jahresbericht	1
//   Firma	<firm>
//   Jahr	<year>
//   Befund	<a line of the year check that is not ok>
//   Monat	<1-12>	<"März 2026">	<file>	<bookings>	<opening>	<income>
//   <expense> <closing>	<verdict> Fehlt	<1-12>	<"Juni 2026">
//   Summe	<bookings>	<opening>	<income>	<expense>	<closing>
//   Konto	<number, 0 for none>	<name>	<income>	<expense>
std::string report_data(const YearReport& report);

}  // namespace tb
