/*
 * Checks the printed cash statement byte by byte: page layout, balances, totals and the control
 * codes of the printer types. The tests build a MonthRecord from short booking lists, let
 * cash_statement turn it into one job, and cut the job at form feeds into pages and at CR LF into
 * lines. Expected lines are written in UTF-8 and converted to code page 437, where one byte is one
 * column; comparisons often go back to UTF-8 so that failures can be read. The last test covers
 * the name and title that go with the job.
 */
#include "print/statement.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "harness.h"
#include "print/kiosk_example.h"

namespace tb {
namespace {

// Amounts are in hundredths and their sign tells the kind: 1000 prints as 10.00 under income, -300
// as 3.00 under expenses.
struct Booking {
  int16_t day;
  int32_t amount;
  int32_t account;
  const char* text;  // UTF-8
};

MonthRecord make_month(const char* firm, const char* month, const char* year, int16_t start_page,
                       int32_t opening, const std::vector<Booking>& bookings) {
  MonthRecord m;
  m.firm = cp(firm);
  m.month_name = cp(month);
  m.year = cp(year);
  m.start_page = start_page;
  m.opening_balance = opening;
  // The order of the list is kept, since a booking's printed number is its position.
  for (const Booking& b : bookings) test::append_booking(m, b.day, b.amount, b.account, cp(b.text));
  return m;
}

// Empty pieces are kept, so n separators give n + 1 pieces and line numbers stay true across blank
// lines. The separator must not be empty: find would match at the same place forever.
std::vector<Bytes> split(const Bytes& s, const Bytes& sep) {
  std::vector<Bytes> out;
  size_t from = 0;
  for (size_t at; (at = s.find(sep, from)) != Bytes::npos; from = at + sep.size())
    out.push_back(s.substr(from, at - from));
  out.push_back(s.substr(from));
  return out;
}

Bytes join(const std::vector<Bytes>& lines, const Bytes& sep) {
  Bytes out;
  // The separator goes before each line but the first, which makes this the reverse of split with
  // the same separator.
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? sep : "") + lines[i];
  return out;
}

// One text row per printed line, so a failing comparison shows a line diff.
std::string readable(const Bytes& job) {
  std::vector<Bytes> lines = split(job, "\r\n");
  for (Bytes& l : lines) l = to_utf8(l);
  return join(lines, "\n");
}

// A printed line with each piece starting in the given column.
Bytes at_columns(const std::vector<std::pair<int, const char*>>& pieces) {
  // Columns count from 1, and pieces must come in rising order without overlapping, because the
  // resize below would cut off text that reaches past the next column.
  Bytes line;
  for (const auto& [col, utf8] : pieces) {
    // For a piece in column 70 the line is brought to 69 bytes, filled with blanks. This works on
    // converted text only, as in UTF-8 an ä or a │ would count more than once.
    line.resize(static_cast<size_t>(col - 1), ' ');
    line += cp(utf8);
  }
  return line;
}

Bytes example_line(int n) {
  return split(cp(test::kKioskPaper), "\n").at(static_cast<size_t>(n - 1));
}

// Built from the same constants as kiosk_job(), so the month and the bytes expected from it cannot
// drift apart.
MonthRecord kiosk_month() {
  std::vector<Booking> b;
  for (const auto& k : test::kKioskBookings) b.push_back({k.day, k.amount, k.account, k.text});
  return make_month(test::kKioskFirm, test::kKioskMonth, test::kKioskYear, test::kKioskStartPage,
                    test::kKioskOpening, b);
}

TEST(CashStatement, WorkedExampleIsByteExact) {
  // Eight lines of heading, four bookings with three blank lines between them, and three closing
  // lines make 18. A slip in the sample text shows up here before the jobs are compared.
  ASSERT_EQ(split(cp(test::kKioskPaper), "\n").size(), 18u);
  Bytes job = cash_statement(kiosk_month(), PrinterType::kEpsonIbm);
  // Compared as text first for a line by line message; the check on the raw bytes after it is the
  // one that decides.
  EXPECT_EQ(readable(job), readable(test::kiosk_job()));
  EXPECT_EQ(job, test::kiosk_job());
}

TEST(CashStatement, WritesCodePage437) {
  Bytes job = cash_statement(kiosk_month(), PrinterType::kEpsonIbm);
  EXPECT_NE(job.find("M\x84rz"), Bytes::npos);           // "ä" is 132
  EXPECT_NE(job.find("B\x81romaterial"), Bytes::npos);   // "ü" is 129
  EXPECT_NE(job.find("\xb3 Einnahmen: "), Bytes::npos);  // "│" is 179
}

// One expected line. The table lists just the lines that matter to a case; the others are covered
// by the line count alone.
struct Line {
  int page;  // from 1
  int line;  // printed line on that page, from 1
  Bytes text;
};

struct Case {
  const char* name;
  MonthRecord month;
  // Kept as a number and cast when the job is made, so the table can also hold types 0 and 4,
  // which print neither title nor reset.
  int printer_type;
  std::vector<int> lines_per_page;  // a page that is followed by another ends with an empty piece
  Bytes tail;                       // what follows the form feed after the totals
  std::vector<Line> expect;
};

// Six blanks of indent and 73 signs, so the rules end in column 79.
const Bytes kDouble = "      " + cp(test::repeated("═", 73));
const Bytes kSingle = "      " + cp(test::repeated("─", 73));

// Booking i falls on day i and brings 1.00, so the balance after it is the opening balance plus i:
// 1234.56 becomes 1261.56 after booking 27. Above 31 the days leave the month, and the caller has
// to set them again.
std::vector<Booking> daily_income(int n) {
  std::vector<Booking> b;
  for (int i = 1; i <= n; ++i) b.push_back({static_cast<int16_t>(i), 100, 0, "Verkauf"});
  return b;
}

// Eleven pairs of 999999.99 in and out: each total reaches 10999999.89 while the balance returns
// to the opening one after each pair. The 22 bookings still fit on one page.
std::vector<Booking> large_turnover() {
  std::vector<Booking> b;
  for (int i = 0; i < 11; ++i) {
    b.push_back({1, 99999999, 0, ""});
    b.push_back({1, -99999999, 0, ""});
  }
  return b;
}

// The cases pin down when a booking line shows the balance: only if the next booking stands on the
// same page and has another day. The last line of a page and the last booking of the month leave
// it blank, the latter because the totals give the closing balance.
std::vector<Case> cases() {
  const Bytes heads = example_line(7);
  const Bytes title = "      \x0e" + cp("Kassenabrechnung  ") + cp("Mai 1992");
  // The blank after the page number is part of the printed line, and leaving it out would fail the
  // comparison.
  const Bytes name4 = at_columns({{7, "Name: Verein"}, {70, "Seite: 4 "}});
  // The start page is 4 throughout, which is why name4 fits each first page and a second page
  // reads 5.
  auto month = [](std::vector<Booking> b, int32_t opening = 123456) {
    return make_month("Verein", "Mai", "1992", 4, opening, b);
  };
  Bytes heads3 = heads;
  for (char& c : heads3)
    if (c == '\xb3') c = 'I';

  // With a title line, a last page that is also the first has 8 lines of heading, 2n - 1 lines for
  // n bookings and 3 closing lines: 66 for 28 bookings, 11 for none. A page that is followed by
  // another has a rule and an empty piece instead of the closing lines, hence 65. Later pages lack
  // the opening balance and start one line earlier; types 0 and 4 lack the title line.
  return {
      {"no bookings",
       month({}),
       1,
       {11},
       "\x1b@",
       {{1, 1, ""},
        {1, 2, title},
        {1, 3, kDouble},
        {1, 4, name4},
        {1, 5, cp("      Anfangsbestand: 1234.56")},
        {1, 6, kSingle},
        {1, 7, heads},
        {1, 8, kSingle},
        {1, 9, kSingle},
        {1, 10,
         at_columns(
             {{7, "│ Einnahmen: 0.00"}, {32, "│ Ausgaben: 0.00"}, {56, "│ Endbestand: 1234.56"}})},
        {1, 11, kDouble}}},

      {"exactly 28 bookings: one full page, no balance on line 28",
       month(daily_income(28)),
       1,
       {66},
       "\x1b@",
       {{1, 8, kSingle},
        {1, 9, cp("        1 │  1 │     1.00 │          │  1235.56 │        │ Verkauf")},
        {1, 10, ""},
        {1, 61, cp("       27 │ 27 │     1.00 │          │  1261.56 │        │ Verkauf")},
        {1, 62, ""},
        {1, 63, cp("       28 │ 28 │     1.00 │          │          │        │ Verkauf")},
        {1, 64, kSingle},
        {1, 65,
         at_columns(
             {{7, "│ Einnahmen: 28.00"}, {32, "│ Ausgaben: 0.00"}, {56, "│ Endbestand: 1262.56"}})},
        {1, 66, kDouble}}},

      {"29 bookings: booking 29 alone on the next page",
       month(daily_income(29)),
       1,
       {65, 11},
       "\x1b@",
       {{1, 4, name4},
        {1, 63, cp("       28 │ 28 │     1.00 │          │          │        │ Verkauf")},
        {1, 64, kSingle},
        {1, 65, ""},
        {2, 1, ""},
        {2, 2, title},
        {2, 3, kDouble},
        {2, 4, at_columns({{7, "Name: Verein"}, {70, "Seite: 5 "}})},
        {2, 5, kSingle},
        {2, 6, heads},
        {2, 7, kSingle},
        {2, 8, cp("       29 │ 29 │     1.00 │          │          │        │ Verkauf")},
        {2, 9, kSingle},
        {2, 10,
         at_columns(
             {{7, "│ Einnahmen: 29.00"}, {32, "│ Ausgaben: 0.00"}, {56, "│ Endbestand: 1263.56"}})},
        {2, 11, kDouble}}},

      {"two bookings on one day: only the later shows the balance",
       month({{5, 1000, 0, "Einlage"}, {5, -300, 0, "Porto"}, {6, 100, 0, "Verkauf"}}),
       1,
       {16},
       "\x1b@",
       {{1, 9, cp("        1 │  5 │    10.00 │          │          │        │ Einlage")},
        {1, 11, cp("        2 │  5 │          │     3.00 │  1241.56 │        │ Porto")},
        {1, 13, cp("        3 │  6 │     1.00 │          │          │        │ Verkauf")},
        {1, 15,
         at_columns({{7, "│ Einnahmen: 11.00"},
                     {32, "│ Ausgaben: 3.00"},
                     {56, "│ Endbestand: 1242.56"}})}}},

      {"account 0 and amount 0 print blank",
       month({{1, 0, 0, "Null"}, {2, 500, 1234567, "Konto"}}),
       1,
       {14},
       "\x1b@",
       {{1, 9, cp("        1 │  1 │          │          │  1234.56 │        │ Null")},
        {1, 11, cp("        2 │  2 │     5.00 │          │          │1234567 │ Konto")},
        {1, 13,
         at_columns({{7, "│ Einnahmen: 5.00"},
                     {32, "│ Ausgaben: 0.00"},
                     {56, "│ Endbestand: 1239.56"}})}}},

      {"type 3: letter-spaced title, ASCII rules",
       month({{1, 5000, 4711, "Büro"}}),
       3,
       {12},
       "\x1b@",
       {{1, 2,
         "      " + cp("K a s s e n a b r e c h n u n g    ") + cp("Mai") + cp("  ") + cp("1992")},
        {1, 3, "      " + Bytes(73, '=')},
        {1, 4, name4},
        {1, 6, "      " + Bytes(73, '-')},
        {1, 7, heads3},
        {1, 8, "      " + Bytes(73, '-')},
        {1, 9, cp("        1 I  1 I    50.00 I          I          I   4711 I Büro")},
        {1, 10, "      " + Bytes(73, '-')},
        {1, 11,
         at_columns(
             {{7, "I Einnahmen: 50.00"}, {32, "I Ausgaben: 0.00"}, {56, "I Endbestand: 1284.56"}})},
        {1, 12, "      " + Bytes(73, '=')}}},

      {"type 2: PCL title line, reset E",
       month({{1, 5000, 0, "Verkauf"}}),
       2,
       {12},
       "\x1b" + cp("E"),
       {{1, 2,
         "      \x1b" + cp("(s1Q") + "\x1b" + cp("(s5H") + cp("Kassenabrechnung  ") +
             cp("Mai 1992") + "\x1b" + cp("(s10H")},
        {1, 3, kDouble},
        {1, 4, name4},
        {1, 9, cp("        1 │  1 │    50.00 │          │          │        │ Verkauf")}}},

      {"type 0: no title, no reset",
       month({{1, 5000, 0, "Verkauf"}}),
       0,
       {11},
       "",
       {{1, 1, ""},
        {1, 2, kDouble},
        {1, 3, name4},
        {1, 4, cp("      Anfangsbestand: 1234.56")},
        {1, 6, heads},
        {1, 8, cp("        1 │  1 │    50.00 │          │          │        │ Verkauf")},
        {1, 11, kDouble}}},

      {"type 4 prints like type 0",
       month({}),
       4,
       {10},
       "",
       {{1, 2, kDouble}, {1, 3, name4}, {1, 8, kSingle}, {1, 10, kDouble}}},

      {"totals above 9,999,999.99 in the % form",
       month(large_turnover(), 0),
       1,
       {54},
       "\x1b@",
       {{1, 5, cp("      Anfangsbestand: 0.00")},
        {1, 9, cp("        1 │  1 │999999.99 │          │          │        │ ")},
        {1, 11, cp("        2 │  1 │          │999999.99 │          │        │ ")},
        {1, 53,
         at_columns({{7, "│ Einnahmen: %10999999.89"},
                     {32, "│ Ausgaben: %10999999.89"},
                     {56, "│ Endbestand: 0.00"}})},
        {1, 54, kDouble}}},
  };
}

// 100 bookings of the highest amount, in and out: the totals pass what 32
// bits hold and still print in full.
TEST(CashStatement, TotalsBeyond32BitsPrintInFull) {
  std::vector<Booking> b;
  // Fifty times 99999999 is 4999999950 hundredths, above the 4294967295 that even an unsigned
  // 32-bit number holds. Income and expense alternate, so the balance itself stays small and only
  // the totals grow.
  for (int i = 0; i < 50; ++i) {
    b.push_back({1, 99999999, 0, ""});
    b.push_back({1, -99999999, 0, ""});
  }
  const Bytes job =
      cash_statement(make_month("Verein", "Mai", "1992", 4, 0, b), PrinterType::kEpsonIbm);
  EXPECT_NE(job.find(cp(" Einnahmen: %49999999.50")), Bytes::npos);
  EXPECT_NE(job.find(cp(" Ausgaben: %49999999.50")), Bytes::npos);
}

TEST(CashStatement, PageLayoutTable) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    std::vector<Bytes> pieces =
        split(cash_statement(c.month, static_cast<PrinterType>(c.printer_type)), "\x0c");
    // One form feed after each page but the last, one after the totals.
    ASSERT_EQ(pieces.size(), c.lines_per_page.size() + 1);
    // The reset after the last form feed, or nothing for the types without one.
    EXPECT_EQ(pieces.back(), c.tail);
    std::vector<std::vector<Bytes>> pages;
    // Stops before the last piece, which is the tail and not a page.
    for (size_t p = 0; p + 1 < pieces.size(); ++p) {
      pages.push_back(split(pieces[p], "\r\n"));
      EXPECT_EQ(pages[p].size(), static_cast<size_t>(c.lines_per_page[p])) << "page " << p + 1;
    }
    for (const Line& l : c.expect) {
      const std::vector<Bytes>& page = pages.at(static_cast<size_t>(l.page - 1));
      // Ends the test if the page is too short, because the access below does not check its index.
      ASSERT_LE(static_cast<size_t>(l.line), page.size()) << "page " << l.page;
      EXPECT_EQ(to_utf8(page[static_cast<size_t>(l.line - 1)]), to_utf8(l.text))
          << "page " << l.page << " line " << l.line;
    }
  }
}

TEST(CashStatement, EveryPageBreakStartsANumberedPageWithoutOpeningBalance) {
  // 57 bookings: pages of 28, 28 and 1 from start page 9.
  MonthRecord m = make_month("Verein", "Mai", "1992", 9, 0, daily_income(57));
  // Bookings 29 to 55 share day 29, then 56 and 57 get days 30 and 31, so the days never go back
  // and stay within a month.
  for (int i = 29; i <= 55; ++i) m.bookings[i - 1].day = 29;
  m.bookings[55].day = 30;
  m.bookings[56].day = 31;
  std::vector<Bytes> pieces = split(cash_statement(m, PrinterType::kEpsonIbm), "\x0c");
  // Three pages and the tail after the last form feed.
  ASSERT_EQ(pieces.size(), 4u);
  for (int p = 0; p < 3; ++p) {
    std::vector<Bytes> lines = split(pieces[static_cast<size_t>(p)], "\r\n");
    SCOPED_TRACE(p + 1);
    std::string seite = "Seite: " + std::to_string(9 + p) + " ";
    EXPECT_EQ(to_utf8(lines.at(3)),
              to_utf8(at_columns({{7, "Name: Verein"}, {70, seite.c_str()}})));
    // The fifth line holds the opening balance on the first page and a rule on the later ones.
    bool opening = to_utf8(lines.at(4)).find("Anfangsbestand") != std::string::npos;
    EXPECT_EQ(opening, p == 0);
  }
  // Line 28 of the second page shows no balance although the day changes after it.
  std::vector<Bytes> page2 = split(pieces[1], "\r\n");
  EXPECT_EQ(to_utf8(page2.at(59)),
            "       55 │ 29 │     1.00 │          │    55.00 │        │ Verkauf");
  EXPECT_EQ(to_utf8(page2.at(61)),
            "       56 │ 30 │     1.00 │          │          │        │ Verkauf");
}

TEST(CashStatement, TotalsAreFormedOverAllPages) {
  // Sixty bookings fill two pages and run on to a third, so totals formed for one page alone would
  // come out too small.
  std::vector<Booking> b;
  for (int i = 1; i <= 60; ++i)
    b.push_back({static_cast<int16_t>(1 + i / 2), i % 3 == 0 ? -700 : 1000, 0, "x"});
  Bytes job = cash_statement(make_month("Verein", "Mai", "1992", 1, 0, b), PrinterType::kEpsonIbm);
  // 40 incomes of 10.00, 20 expenses of 7.00.
  EXPECT_NE(
      to_utf8(job).find(to_utf8(at_columns(
          {{7, "│ Einnahmen: 400.00"}, {32, "│ Ausgaben: 140.00"}, {56, "│ Endbestand: 260.00"}}))),
      std::string::npos);
}

TEST(StatementJob, NamedAfterTheMonthFileTitledWithMonthYearAndFirm) {
  // The cases cover the extension cut from the name, blanks trimmed from month and year, and the
  // comma before the firm left out when the firm is blank.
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
    // The file name goes in as code page 437, while name and title are expected in UTF-8.
    const PrintJob job = statement_job(m, PrinterType::kDeskJet, cp(c.file));
    EXPECT_EQ(job.name, c.name);
    EXPECT_EQ(job.title, c.title);
    // The job carries the statement unchanged; name and title stand beside the bytes and add
    // nothing to the paper.
    EXPECT_EQ(job.bytes, cash_statement(m, PrinterType::kDeskJet));
  }
}

}  // namespace
}  // namespace tb
