// --report: the year report as a PDF, read back through pdftotext and
// pdfinfo: every figure of a small year, and the same figures as --check.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_command.h"
#include "export/year_files.h"
#include "process.h"

namespace tb::test {
namespace {

// The words of a line, as pdftotext -layout spaces them out.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A zero amount adds nothing here or in expense_of, so opening + income - expense gives the
// closing balance. January has 12345, -4328 and 12545: income 24890, expense 4328, and 150000 +
// 24890 - 4328 = 170562.
int64_t income_of(const YearMonth& m) {
  int64_t s = 0;
  for (const Booking& b : m.bookings) s += b.amount > 0 ? b.amount : 0;
  return s;
}
// The sign is turned, so the sum is zero or more and compares directly with the report's expense
// column, which has no minus.
int64_t expense_of(const YearMonth& m) {
  int64_t s = 0;
  for (const Booking& b : m.bookings) s += b.amount <= 0 ? -b.amount : 0;
  return s;
}

// The constructor of YearOnDisk has written all twelve months before SetUp runs. The command reads
// the files, not the vector, so a test that alters a month in year must call rewrite() before the
// next run.
class ReportYear : public ::testing::Test, public YearOnDisk {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps googletest from running the test body, so a missing tool
    // gives this one message.
    ASSERT_TRUE(tool_installed("pdftotext")) << "poppler-utils is missing; make test installs it";
    // A small year: the first four months.
    year.resize(4);
    // Shrinking the vector leaves the files where they are; the other eight are deleted so that
    // the directory holds the same months as year.
    for (const char* f : {"MAI26.TRM", "JUN26.TRM", "JUL26.TRM", "AUG26.TRM", "SEP26.TRM",
                          "OKT26.TRM", "NOV26.TRM", "DEZ26.TRM"})
      std::filesystem::remove(dir + "/" + f);
  }
  // The command runs in dir, so month files and the -o path may be given relative to it.
  CommandResult report(std::vector<std::string> args) const {
    std::vector<std::string> a = {"--report"};
    a.insert(a.end(), args.begin(), args.end());
    return run_tarumbello(a, dir);
  }
  // -layout keeps the cells of a table row on one line, which line_of and lines_starting rely on;
  // the last "-" sends the text to standard output.
  std::string text(const std::string& pdf) const {
    return run_command({"pdftotext", "-layout", pdf, "-"}, dir).out;
  }
  // The words of every line of the text whose first words are these.
  static std::vector<std::vector<std::string>> lines_starting(
      const std::string& text, const std::vector<std::string>& first) {
    std::vector<std::vector<std::string>> found;
    for (const std::string& l : lines_of(text)) {
      std::vector<std::string> w = words(l);
      // Whole words are compared, so "Jahr 2026" does not match the title "Jahresbericht 2026".
      // The size test must come first: std::equal reads first.size() words from w and would run
      // past the end of a shorter line.
      if (w.size() >= first.size() && std::equal(first.begin(), first.end(), w.begin()))
        found.push_back(w);
    }
    return found;
  }
  // The line of the text whose first words are these.
  static std::vector<std::string> line_of(const std::string& text,
                                          const std::vector<std::string>& first) {
    for (const std::string& l : lines_of(text)) {
      std::vector<std::string> w = words(l);
      if (w.size() >= first.size() && std::equal(first.begin(), first.end(), w.begin())) return w;
    }
    // The failure is recorded but does not end the test; the caller goes on with an empty vector.
    ADD_FAILURE() << "no line begins with " << first[0] << " in:\n" << text;
    return {};
  }
};

TEST_F(ReportYear, EveryFigureOfTheYearIsOnThePageAsTheCheckHasIt) {
  write_file(dir + "/KONTEN.TXT", "8400;Erlöse\n4711;Bürobedarf\n");
  // The months are given out of order, yet the year's line below must open with January's balance
  // and close with April's.
  CommandResult r = report({"-o", "jahr.pdf", "APR26.TRM", "JAN26.TRM", "MRZ26.TRM", "FEB26.TRM"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string info = run_command({"pdfinfo", "jahr.pdf"}, dir).out;
  EXPECT_NE(info.find("Title:           Jahresbericht 2026, Müller & Söhne\n"), std::string::npos)
      << info;
  EXPECT_NE(info.find("Page size:       595.276 x 841.89 pts (A4)"), std::string::npos) << info;
  const std::string t = text("jahr.pdf");
  EXPECT_NE(t.find("Jahresbericht 2026"), std::string::npos);
  EXPECT_NE(t.find("Müller & Söhne"), std::string::npos);
  EXPECT_NE(t.find("Die Jahresprüfung findet keinen Fehler."), std::string::npos) << t;

  const CommandResult check =
      run_tarumbello({"--check", "JAN26.TRM", "FEB26.TRM", "MRZ26.TRM", "APR26.TRM"}, dir);
  ASSERT_EQ(check.status, 0) << check.out;
  size_t bookings = 0;
  int64_t income = 0, expense = 0;
  for (const YearMonth& m : year) {
    SCOPED_TRACE(m.name);
    // No figure contains a blank, so each is one word after month, year and file. January's nine
    // words end in 3, 1500,00, 248,90, 43,28, 1705,62 and ok.
    const std::vector<std::string> w = line_of(t, {m.name, "2026", m.file});
    const std::vector<std::string> figures = {std::to_string(m.bookings.size()),
                                              money(m.opening),
                                              money(income_of(m)),
                                              money(expense_of(m)),
                                              money(m.closing()),
                                              "ok"};
    // This has to be fatal, because the loop below reads up to w[8].
    ASSERT_EQ(w.size(), 3 + figures.size());
    for (size_t i = 0; i < figures.size(); ++i) EXPECT_EQ(w[3 + i], figures[i]);
    // The check's line has the same opening and closing balance.
    const std::vector<std::string> c = line_of(check.out, {m.name, "2026"});
    // Positions count from 0 with the month at 0 and the year at 1; a word added to the check's
    // line before the balances would shift both.
    EXPECT_EQ(c[6], money(m.opening));
    EXPECT_EQ(c[8], money(m.closing()));
    bookings += m.bookings.size();
    income += income_of(m);
    expense += expense_of(m);
  }
  // Count, income and expense are sums (3 + 0 + 28 + 29 = 60 bookings), but the balances are not:
  // each month opens with the closing balance of the one before, so the year takes the first
  // opening and the last closing.
  EXPECT_EQ(
      line_of(t, {"Jahr", "2026"}),
      (std::vector<std::string>{"Jahr", "2026", std::to_string(bookings), money(year[0].opening),
                                money(income), money(expense), money(year.back().closing())}));
  // Per account, with the names of KONTEN.TXT; the sums are the year's.
  for (const auto& [account, name] : {std::pair{8400, "Erlöse"}, std::pair{4711, "Bürobedarf"}}) {
    // Both accounts have incomes and expenses. In January and March 8400 falls on even bookings,
    // which are incomes, and 4711 on odd ones; April's odd month index swaps them. Without April
    // neither would stand in both tables.
    int64_t in = 0, out = 0;
    for (const YearMonth& m : year)
      for (const Booking& b : m.bookings)
        if (b.account == account) (b.amount > 0 ? in : out) += b.amount > 0 ? b.amount : -b.amount;
    // The table of incomes comes first, then that of the expenses.
    const auto found = lines_starting(t, {std::to_string(account), name});
    ASSERT_EQ(found.size(), 2u) << name;
    EXPECT_EQ(found[0].back(), money(in)) << name;
    EXPECT_EQ(found[1].back(), money(out)) << name;
  }
  EXPECT_NE(t.find("Einnahmen nach Konten"), std::string::npos);
  EXPECT_NE(t.find("Ausgaben nach Konten"), std::string::npos);
  // The chart's axis in euros with a decimal comma, its months and legend.
  EXPECT_NE(t.find("0,00 €"), std::string::npos) << t;
  for (const char* word : {"Jan", "Dez", "Einnahmen", "Ausgaben", "Endbestand"})
    EXPECT_NE(t.find(word), std::string::npos) << word;
  // The lines the two auditors sign.
  EXPECT_NE(t.find("Unterschrift Kassenprüfer/in 1"), std::string::npos);
  EXPECT_NE(t.find("Unterschrift Kassenprüfer/in 2"), std::string::npos);
  EXPECT_NE(t.find("Ort, Datum"), std::string::npos);
}

// A name too long for its column is cut with "…", so that its sum stays on
// the page; so is a firm too long for the page.
TEST_F(ReportYear, ALongAccountNameOrFirmKeepsTheSumsOnThePage) {
  const std::string long_name =
      "Sehr langer Name eines Kontos mit vielen Wörtern, länger als "
      "seine Spalte auf der Seite";
  write_file(dir + "/KONTEN.TXT", "8400;" + long_name + "\n4711;" + std::string(120, 'X') + "\n");
  YearMonth january = year[0];
  // Only the bookings of this copy are replaced. Its balances still belong to the old three, so
  // closing() must not be used on it; month_file is given just the opening and the bookings.
  january.bookings = {{5000, 8400, 2, "a"}, {-700, 4711, 3, "b"}};
  write_file(dir + "/JAN26.TRM", month_file(std::string(80, 'F'), 1, "Januar", "2026",
                                            year[0].opening, january.bookings));
  CommandResult r = report({"-o", "j.pdf", "JAN26.TRM"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string t = text(dir + "/j.pdf");
  const std::vector<std::string> income = line_of(t, {"8400", "Sehr", "langer"});
  ASSERT_FALSE(income.empty());
  EXPECT_EQ(income.back(), "50,00") << t;
  // The name has blanks and breaks into many words, so it is checked from the back: the sum is
  // last, the cut end of the name stands before it. "…" takes three bytes in UTF-8, hence the 3.
  EXPECT_EQ(income[income.size() - 2].substr(income[income.size() - 2].size() - 3), "…") << t;
  const std::vector<std::string> expense = line_of(t, {"4711"});
  // The run of X has no blank, so the line is exactly account, cut name and sum.
  ASSERT_EQ(expense.size(), 3u) << t;
  EXPECT_EQ(expense[1], std::string(54, 'X') + "…");
  EXPECT_EQ(expense[2], "7,00");
  EXPECT_NE(t.find(std::string(71, 'F') + "…"), std::string::npos) << t;
  // The search above would also succeed inside a longer run of F, so this one proves that the name
  // is cut after 71 of its 80 letters.
  EXPECT_EQ(t.find(std::string(72, 'F')), std::string::npos) << t;
}

TEST_F(ReportYear, AYearWithAGapSaysSoAtTheTopAndIsStatusThree) {
  std::filesystem::remove(dir + "/FEB26.TRM");
  // The slash at the end of "archiv/" names a directory; the report then picks its own file name
  // in it, JAHR2026.PDF.
  make_dirs(dir + "/archiv");
  CommandResult r = report({"-o", "archiv/", "JAN26.TRM", "MRZ26.TRM", "APR26.TRM"});
  // Status 3 stands for a finding, not a failed run: the PDF is still written and read below.
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(r.err, "tarumbello: Februar 2026   fehlt\n");
  const std::string t = text("archiv/JAHR2026.PDF");
  const size_t alarm = t.find("Die Jahresprüfung findet Fehler:");
  ASSERT_NE(alarm, std::string::npos) << t;
  EXPECT_LT(alarm, t.find("Monate"));
  // The finding at the top, then the month's line of the table.
  const auto found = lines_starting(t, {"Februar", "2026", "fehlt"});
  ASSERT_EQ(found.size(), 2u) << t;
  // The finding is just month, year and "fehlt"; the table's line goes on and ends in "Fehler",
  // which tells the two apart.
  EXPECT_EQ(found[0].size(), 3u);
  EXPECT_EQ(found[1].back(), "Fehler");
  EXPECT_GT(t.find("Februar 2026", t.find("Monate")), t.find("Monate"));
}

// A month closed with --lock and changed after is a finding of the check,
// and so of the report.
TEST_F(ReportYear, AClosedMonthChangedAfterItsClosingIsAFindingAtTheTop) {
  ASSERT_EQ(run_tarumbello({"--lock", "JAN26.TRM", "FEB26.TRM"}, dir).status, 0);
  // This run shows that closing alone is no finding, so the status 3 further down comes from the
  // change. Its PDF must be read before the second run writes to the same name.
  CommandResult closed = report({"-o", "jahr.pdf", "JAN26.TRM", "FEB26.TRM"});
  EXPECT_EQ(closed.status, 0) << closed.err;
  EXPECT_NE(text("jahr.pdf").find("Die Jahresprüfung findet keinen Fehler."), std::string::npos);
  // February has no bookings in this year, so this becomes its only one. balances is left as it
  // was, which does no harm here, as bytes() writes from the opening and the bookings.
  year[1].bookings.push_back({100, 8400, 20, "nachgetragen"});
  rewrite(year[1]);
  CommandResult changed = report({"-o", "jahr.pdf", "JAN26.TRM", "FEB26.TRM"});
  EXPECT_EQ(changed.status, 3) << changed.err;
  EXPECT_NE(changed.err.find("Februar 2026: nach der Festschreibung verändert"), std::string::npos)
      << changed.err;
  const std::string t = text("jahr.pdf");
  const size_t alarm = t.find("Die Jahresprüfung findet Fehler:");
  ASSERT_NE(alarm, std::string::npos) << t;
  // The search starts at the heading, so an earlier match does not count. A missing phrase gives
  // npos, the largest size_t, which is less than nothing and fails the test.
  EXPECT_LT(t.find("nach der Festschreibung verändert", alarm), t.find("Monate")) << t;
}

TEST_F(ReportYear, WhatCannotBeOneReportIsRefusedAndNoPdfMade) {
  // The same month under a second name: the clash is found by the month in the file, not by the
  // file name.
  write_file(dir + "/JANUAR.TRM", year[0].bytes());
  write_file(dir + "/JAN27.TRM", month_file("Müller & Söhne", 9, "Januar", "2027", 0, {}));
  // Status 1 goes with month files that cannot be used together or found, status 2 with a command
  // line that lacks -o.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"-o", "x.pdf", "JAN26.TRM", "JANUAR.TRM"},
       1,
       "tarumbello: JANUAR.TRM: Januar 2026 steht schon in JAN26.TRM\n"},
      {{"-o", "x.pdf", "JAN26.TRM", "JAN27.TRM"},
       1,
       "tarumbello: JAN27.TRM: Januar 2027 liegt nicht im Jahr 2026 von JAN26.TRM (ein Bericht "
       "je Jahr)\n"},
      {{"-o", "x.pdf", "FEHLT.TRM"}, 1, "tarumbello: FEHLT.TRM: nicht gefunden\n"},
      {{"JAN26.TRM"},
       2,
       "tarumbello: der Jahresbericht ist ein PDF: -o DATEI.pdf oder -o ORDNER/\n"},
  };
  for (const auto& c : cases) {
    CommandResult r = report(c.args);
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.err, c.err);
    // The cases share one directory, so a PDF left by one of them would fail the later ones too.
    EXPECT_FALSE(std::filesystem::exists(dir + "/x.pdf")) << c.err;
  }
}

}  // namespace
}  // namespace tb::test
