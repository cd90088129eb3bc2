/*
 * Checks that a statement job takes its name from the DOS file name without the extension, its
 * title from month, year and firm, and its bytes unchanged from cash_statement.
 */
#include "print/statement_job.h"

#include <gtest/gtest.h>

#include "print/statement.h"

namespace tb {
namespace {

TEST(StatementJob, NamedAfterTheMonthFileTitledWithMonthYearAndFirm) {
  // Blanks around month and year do not reach the title, and a firm of blanks only drops out
  // together with its comma.
  const struct {
    const char* firm;
    const char* month;
    const char* year;
    const char* file;  // the DOS name, UTF-8 here
    const char* name;
    const char* title;
  } cases[] = {
      {"Kiosk", "Mai", "2026", "MAI26.TRM", "MAI26", "Kassenabrechnung Mai 2026, Kiosk"},
      {"  ", "März ", " 1991", "MÄRZ91.TRM", "MÄRZ91", "Kassenabrechnung März 1991"},
      {"Café", "", "", "OHNE", "OHNE", "Kassenabrechnung, Café"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    MonthRecord m;
    clear_month(m);
    m.firm = cp(c.firm);
    m.month_name = cp(c.month);
    m.year = cp(c.year);
    const PrintJob job = statement_job(m, 2, cp(c.file));
    EXPECT_EQ(job.name, c.name);
    EXPECT_EQ(job.title, c.title);
    EXPECT_EQ(job.bytes, cash_statement(m, 2));
  }
}

}  // namespace
}  // namespace tb
