#pragma once
// The months of a year checked against each other: each month's running
// balances follow from its amounts and stay within 0.00 to 999,999.99,
// every booking has a day of its month; in calendar order each month's
// opening balance is the closing balance of the month before and its first
// page the one the carry-over gives after it; no month is missing or there
// twice. One line per month (and one per missing month), in German; under
// the line of a month closed for good, one saying since when, and whether
// its file was changed after that; under each month's line the cash that is
// short by the bookings' dates.
#include <cstdint>
#include <string>
#include <vector>

#include "export/month_set.h"

namespace tb {

// What the check found in one month.
struct MonthVerdict {
  bool holds = true;
  std::string findings;  // "" when it holds, else its faults, "; " between them
};

// The figures of one line of the check: a month given, or one missing.
struct MonthFigures {
  std::string month;  // "März 2026"
  std::string file;   // DOS name of its file; "" for a missing month
  bool missing = false;
  size_t bookings = 0;
  int64_t opening = 0;
  int64_t income = 0;
  int64_t expense = 0;
  int64_t closing = 0;
  std::string verdict;     // "ok", or what is wrong, as the line of the check ends
  int calendar_month = 0;  // 1..12; 0 for a month without a month of the calendar
};

struct YearCheck {
  std::string report;  // the lines, UTF-8, each ending in "\n"
  bool all_hold = true;
  std::vector<MonthVerdict> months;   // one per month, in the order given
  std::vector<std::string> missing;   // the months missing between them ("Juni 2026")
  std::vector<MonthFigures> lines;    // one per line of a month in the report, in its order
  std::vector<std::string> findings;  // the lines that are not ok, without "\n"
  // Where the months given do not follow each other: "Juni 2026 fehlt", "Juli
  // 2026: Anfangsbestand 10,00 ist nicht der Endbestand 12,00 von Mai 2026".
  std::vector<std::string> chain_breaks;
};

// "festgeschrieben am 05.01.2027 01:12"
std::string closed_on(const MonthClosing& c);

// What else is known of each month (of months[i]), in lines of its own
// under the month's line: the lines (findings and what holds) before the
// shortfall by date, the notes after it; faults: the findings alone.
struct MonthFindings {
  std::vector<std::string> lines;
  std::vector<std::string> notes;
  std::vector<std::string> faults;
};

// The first day of the month at whose end the opening balance and every
// booking dated up to that day come to less than 0,00 (the order of the
// bookings within a day is not known, so only its end counts): "" when there
// is none, else "Kassenfehlbetrag am 08.05.2026: -50,00 nach Buchungsdatum".
std::string shortfall_by_date(const MonthRecord& m);

// under: empty, or one for each month.
YearCheck check_year(const std::vector<LoadedMonth>& months,
                     const std::vector<MonthFindings>& under = {});

}  // namespace tb
