/*
 * Turns loaded months into the year report and then into its tab-separated text. An empty list
 * from report_problems is the condition for calling year_report, which takes the month lines and
 * findings from check_year and adds firm, year, balances and account totals in its own pass over
 * the months. report_data then formats the finished YearReport without changing any figure.
 */
#include "export/year_report.h"

#include <map>

#include "export/calendar.h"
#include "export/journal_export.h"

namespace tb {
namespace {

// A field holds no tab and no line end.
std::string field(std::string text) {
  // Replaced one for one: a tab left in a name would shift the columns after it, and a line end
  // would start a false record.
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

std::vector<std::string> report_problems(const std::vector<LoadedMonth>& months) {
  std::vector<std::string> problems;
  for (size_t i : calendar_order(months)) {
    MonthKey key;
    if (!month_key(months[i].month, key))
      for (const std::string& p : date_problems(months[i].month))
        problems.push_back(months[i].name + ": " + p);
  }
  for (std::string& p : months_of_other_years(months, "Jahr", "ein Bericht je Jahr"))
    problems.push_back(std::move(p));
  for (std::string& p : journal_problems(months)) problems.push_back(std::move(p));
  return problems;
}

YearReport year_report(const std::vector<LoadedMonth>& months, const AccountNames& names) {
  YearReport r;
  r.check = check_year(months);
  std::map<int32_t, AccountTotal> accounts;
  bool first = true;
  for (size_t i : calendar_order(months)) {
    const MonthRecord& m = months[i].month;
    if (first) {
      r.firm = to_utf8(m.firm);
      MonthKey key;
      if (month_key(m, key)) r.year = key.year;
      r.opening = m.opening_balance;
      first = false;
    }
    // Overwritten in each round, so the last month in calendar order leaves its balance here.
    r.closing = closing_balance(m);
    for (const Booking& b : m.bookings) {
      // The first booking of an account creates its total at zero. An amount of -500 adds 500 to
      // expense; it is widened to 64 bits before the sign is turned, so the smallest value of a
      // narrower type cannot overflow.
      AccountTotal& t = accounts[b.account];
      t.account = b.account;
      // Zero counts as an expense, as in the month's totals.
      (b.amount > 0 ? t.income : t.expense) += b.amount > 0 ? b.amount : -int64_t{b.amount};
    }
  }
  for (const MonthFigures& f : r.check.lines) {
    r.bookings += f.bookings;
    r.income += f.income;
    r.expense += f.expense;
  }
  // The map runs in ascending key order, which gives the accounts their order by number.
  for (auto& [number, total] : accounts) {
    total.name = account_name(names, number);
    r.accounts.push_back(std::move(total));
  }
  return r;
}

std::string report_data(const YearReport& r) {
  std::string out =
      "Jahresbericht\t1\nFirma\t" + field(r.firm) + "\nJahr\t" + std::to_string(r.year) + "\n";
  for (const std::string& f : r.check.findings) out += "Befund\t" + field(f) + "\n";
  for (const MonthFigures& f : r.check.lines) {
    const int month = f.calendar_month;
    if (f.missing) {
      out += "Fehlt\t" + std::to_string(month) + "\t" + field(f.month) + "\n";
      continue;
    }
    out += "Monat\t" + std::to_string(month) + "\t" + field(f.month) + "\t" + field(f.file) + "\t" +
           std::to_string(f.bookings) + "\t" + std::to_string(f.opening) + "\t" +
           std::to_string(f.income) + "\t" + std::to_string(f.expense) + "\t" +
           std::to_string(f.closing) + "\t" + field(f.verdict) + "\n";
  }
  out += "Summe\t" + std::to_string(r.bookings) + "\t" + std::to_string(r.opening) + "\t" +
         std::to_string(r.income) + "\t" + std::to_string(r.expense) + "\t" +
         std::to_string(r.closing) + "\n";
  for (const AccountTotal& a : r.accounts)
    out += "Konto\t" + std::to_string(a.account) + "\t" + field(a.name) + "\t" +
           std::to_string(a.income) + "\t" + std::to_string(a.expense) + "\n";
  return out;
}

}  // namespace tb
