#pragma once
// The months of a year checked against each other: each month's running
// balances follow from its amounts and stay within 0.00 to 999,999.99,
// every booking has a day of its month; in calendar order each month's
// opening balance is the closing balance of the month before and its first
// page the one the carry-over gives after it; no month is missing or there
// twice. One line per month (and one per missing month), in German; under
// the line of a month closed for good, one saying since when, and whether
// its file was changed after that.
#include <string>
#include <vector>

#include "export/month_set.h"

namespace tb {

// What the check found in one month.
struct MonthVerdict {
  bool holds = true;
  std::string findings;  // "" when it holds, else its faults, "; " between them
};

struct YearCheck {
  std::string report;  // the lines, UTF-8, each ending in "\n"
  bool all_hold = true;
  std::vector<MonthVerdict> months;  // one per month, in the order given
  std::vector<std::string> missing;  // the months missing between them ("Juni 2026")
};

// "festgeschrieben am 05.01.2027 01:12"
std::string closed_on(const MonthClosing& c);

YearCheck check_year(const std::vector<LoadedMonth>& months);

}  // namespace tb
