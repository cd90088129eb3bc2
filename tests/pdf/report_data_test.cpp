// The figures of a year report as the PDF maker reads them: what the
// program writes is read back whole, a damaged line is named.
#include "pdf/report_data.h"

#include <gtest/gtest.h>

#include "export/year_report.h"
#include "harness.h"

namespace tb {
namespace {

// Builds a month whose balances follow from the opening one, so callers may leave each booking's
// balance at 0: opening 100 with amounts 400 and 0 gives balances 500 and 500.
LoadedMonth month(const char* name, int32_t opening, std::vector<Booking> bookings) {
  LoadedMonth lm;
  lm.name = lm.file = std::string(name) + ".TRM";
  lm.month.firm = cp("Verein Heim");
  lm.month.month_name = cp(name);
  lm.month.year = "2026";
  lm.month.start_page = 1;
  lm.month.opening_balance = opening;
  int32_t balance = opening;
  // The inner assignment moves the running balance first, then stores it in the booking; this has
  // to happen before the vector is moved away.
  for (Booking& b : bookings) b.balance = balance += b.amount;
  lm.month.bookings = std::move(bookings);
  return lm;
}

TEST(ReportData, TheFiguresOfTheProgramAreReadBackWhole) {
  std::vector<LoadedMonth> months;
  // March goes in before January, so the order checked below comes from the report and not from
  // the input. Its opening 500 equals January's closing 100 + 400 + 0, which keeps its verdict
  // "ok" across the gap.
  months.push_back(month("März", 500, {{3, -200, 4711, 0, cp("Porto")}}));
  months.push_back(month("Januar", 100, {{2, 400, 0, 0, "x"}, {5, 0, 4711, 0, "y"}}));
  AccountNames names;
  names.names[4711] = "Büro";
  const YearReport report = year_report(months, names);
  ReportData d;
  ASSERT_EQ(parse_report_data(report_data(report), d), "");
  EXPECT_EQ(d.firm, "Verein Heim");
  EXPECT_EQ(d.year, 2026);
  ASSERT_EQ(d.months.size(), 3u);  // January, the missing February, March
  EXPECT_EQ(d.months[0].name, "Januar 2026");
  EXPECT_EQ(d.months[0].month, 1);
  EXPECT_EQ(d.months[0].bookings, 2);
  EXPECT_EQ(d.months[0].income, 400);
  EXPECT_EQ(d.months[0].expense, 0);
  EXPECT_EQ(d.months[0].closing, 500);
  EXPECT_TRUE(d.months[1].missing);
  EXPECT_EQ(d.months[1].month, 2);
  EXPECT_EQ(d.months[2].expense, 200);
  EXPECT_EQ(d.months[2].verdict, "ok");
  EXPECT_EQ(d.findings, std::vector<std::string>{"Februar 2026   fehlt"});
  EXPECT_EQ(d.bookings, 3);
  EXPECT_EQ(d.opening, 100);
  EXPECT_EQ(d.closing, 300);
  ASSERT_EQ(d.accounts.size(), 2u);
  EXPECT_EQ(d.accounts[1].account, 4711);
  EXPECT_EQ(d.accounts[1].name, "Büro");
  // Only March's -200 counts here; January's booking on 4711 has amount 0.
  EXPECT_EQ(d.accounts[1].expense, 200);
}

TEST(ReportData, ADamagedReportIsNamedByItsLine) {
  const std::string head = "Jahresbericht\t1\nFirma\tV\nJahr\t2026\n";
  const std::string month = "Monat\t1\tJanuar 2026\tJAN.TRM\t1\t0\t5\t0\t5\tok\n";
  const std::string sum = "Summe\t1\t0\t5\t0\t5\n";
  EXPECT_EQ(parse_report_data("", *std::make_unique<ReportData>()), "Jahresbericht: leer");
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {head + month + sum, ""},
      {"Jahresbericht\t2\n", "Jahresbericht: Zeile 1 nicht lesbar"},
      {head + "Monat\t13\tX\tJ\t1\t0\t5\t0\t5\tok\n" + sum, "Jahresbericht: Zeile 4 nicht lesbar"},
      {head + "Monat\t1\tX\tJ\t1\t0\tfünf\t0\t5\tok\n" + sum,
       "Jahresbericht: Zeile 4 nicht lesbar"},
      {head + month + "Konto\t1\tx\t2\n" + sum, "Jahresbericht: Zeile 5 nicht lesbar"},
      {head + month, "Jahresbericht: unvollständig"},
      {head + sum, "Jahresbericht: unvollständig"},
  };
  for (const auto& c : cases) {
    // A fresh result for each case, so nothing read from one text carries over into the next.
    ReportData d;
    EXPECT_EQ(parse_report_data(c.text, d), c.error) << c.text;
  }
  // Amounts are whole cents: -123405 is 1234 euros and 5 cents, with no thousands separator, and 7
  // is padded to two decimals.
  EXPECT_EQ(euro(-123405), "-1234,05");
  EXPECT_EQ(euro(7), "0,07");
}

}  // namespace
}  // namespace tb
