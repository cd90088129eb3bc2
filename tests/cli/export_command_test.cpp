// --export: a year of month files as CSV read back by Python's csv module,
// and as a journal read by hledger and ledger.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/run_command.h"
#include "export/year_files.h"

namespace tb::test {
namespace {

// Every row as its fields between unit separators, one row a line.
const char kReadCsv[] = R"(
import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    rows = list(csv.reader(f, delimiter=';', strict=True))
sys.stdout.buffer.write(''.join('\x1f'.join(r) + '\n' for r in rows).encode('utf-8'))
)";

// Joins the fields as the script in kReadCsv does, so the two texts can be compared whole. The
// first field must not be empty: a separator is put in only once out holds something. The rows
// built here start with "Datum" or a date.
std::string row(const std::vector<std::string>& fields) {
  std::string out;
  for (const std::string& f : fields) out += (out.empty() ? "" : "\x1f") + f;
  return out + "\n";
}

// hledger reads its files in the encoding of the locale, and the journal is
// UTF-8: in the POSIX locale it stops at the first umlaut. So the tools run in
// C.UTF-8, as the README tells users to run them, whatever locale the tests
// have.
CommandResult journal_tool(const std::vector<std::string>& command, const std::string& dir) {
  return run_command(command, dir, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
}

// Pads one-digit days and months for dates: 3 gives "03", 12 stays "12".
std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// What the spreadsheet must show: the values of the month files.
std::string expected_rows(const std::vector<YearMonth>& months) {
  // The order of the columns is repeated by hand in the rows below; a change to one needs the same
  // change in the others.
  std::string out = row({"Datum", "Nr", "Einnahme", "Ausgabe", "Bestand", "Konto", "Text"});
  for (const YearMonth& m : months) {
    const std::string month = "." + two_digits(m.month) + ".2026";
    // Each month starts with a line for its opening balance, dated the first, with no number and
    // no amount.
    out += row({"01" + month, "", "", "", money(m.opening), "", "Anfangsbestand"});
    for (size_t i = 0; i < m.bookings.size(); ++i) {
      const Booking& b = m.bookings[i];
      std::string text = b.text;
      if (!text.empty() && std::string("=+-@").find(text[0]) != std::string::npos)
        text = "'" + text;  // never a formula
      // The sign of the amount picks the column: -250 leaves Einnahme empty and puts money(250)
      // under Ausgabe, without a minus. An amount of zero leaves both empty, as account 0 does its
      // own column. Numbers start again at 1 in each month.
      out += row({two_digits(b.day) + month, std::to_string(i + 1),
                  b.amount > 0 ? money(b.amount) : "", b.amount < 0 ? money(-b.amount) : "",
                  money(m.balances[i]), b.account ? std::to_string(b.account) : "", text});
    }
  }
  return out;
}

// Counts bookings only; callers add the 12 opening lines, and the header where there is one.
int bookings_in(const std::vector<YearMonth>& year) {
  int n = 0;
  for (const YearMonth& m : year) n += static_cast<int>(m.bookings.size());
  return n;
}

// Runs the export on the month files that YearOnDisk provides, with year as the values expected
// and dir as the folder the commands run in. A test that rewrites a file on disk leaves year as it
// was, so the two can be made to differ on purpose.
class ExportYear : public ::testing::Test, public YearOnDisk {
 protected:
  // Appends the names behind the arguments given, in the order of year. A file name passed in args
  // therefore comes before the twelve.
  std::vector<std::string> files(std::vector<std::string> args) const {
    for (const YearMonth& m : year) args.push_back(m.file);
    return args;
  }
  // As the shell expands *.TRM: in alphabetical order, not the calendar's.
  std::vector<std::string> glob(std::vector<std::string> args) const {
    std::vector<std::string> names;
    for (const YearMonth& m : year) names.push_back(m.file);
    // Puts FEB26.TRM before JAN26.TRM, so a journal made from these arguments has to be brought
    // into calendar order by the program.
    std::sort(names.begin(), names.end());
    args.insert(args.end(), names.begin(), names.end());
    return args;
  }
  // Writes the 2026.journal that the hledger and ledger commands read, so it must run before them.
  // The checks are EXPECT because ASSERT can't be used in a function that returns a value.
  std::string journal() {
    CommandResult r = run_tarumbello(glob({"--export", "journal"}), dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    write_file(dir + "/2026.journal", r.out);
    return r.out;
  }
};

TEST_F(ExportYear, CsvReadBackByAReaderHoldsTheValuesOfTheMonthFiles) {
  ASSERT_TRUE(tool_installed("python3")) << "python3 is missing; make test installs it";
  CommandResult r = run_tarumbello(files({"--export", "csv"}), dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Checked on the raw bytes, since Python's utf-8-sig accepts a file with or without the byte
  // order mark.
  EXPECT_EQ(r.out.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1 + 12 + bookings_in(year));
  // The csv module also takes a bare line feed as the end of a row, so only this count shows that
  // the lines end in CR LF.
  size_t lone_lf = 0;
  for (size_t i = 0; i < r.out.size(); ++i) lone_lf += r.out[i] == '\n' && r.out[i - 1] != '\r';
  EXPECT_EQ(lone_lf, 0u);
  write_file(dir + "/2026.csv", r.out);
  CommandResult py = run_command({"python3", "-c", kReadCsv, "2026.csv"}, dir);
  ASSERT_EQ(py.status, 0) << py.err;
  EXPECT_EQ(py.out, expected_rows(year));
}

TEST_F(ExportYear, CsvKeepsTheOrderTheFilesAreGivenIn) {
  CommandResult r = run_tarumbello({"--export", "csv", "FEB26.TRM", "JAN26.TRM"}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  // February's opening line follows the header at once; January comes after.
  EXPECT_EQ(r.out.find("\r\n") + 2, r.out.find("01.02.2026;;;;")) << r.out.substr(0, 100);
  // Four semicolons after the date mark an opening line: Nr, Einnahme and Ausgabe are empty. A
  // booking on the same day has its number after the first semicolon.
  EXPECT_LT(r.out.find("01.02.2026;;;;"), r.out.find("01.01.2026;;;;"));
}

TEST_F(ExportYear, HledgerAndLedgerReadTheJournalAndEndOnTheClosingBalance) {
  ASSERT_TRUE(tool_installed("hledger")) << "hledger is missing; make test installs it";
  ASSERT_TRUE(tool_installed("ledger")) << "ledger is missing; make test installs it";
  journal();
  // The journal covers the whole year, so Kasse must end on the closing balance of the last month.
  // Amount and account stand two spaces apart in the balance reports of both tools.
  const std::string kasse = money(year.back().closing()) + " EUR  Kasse";

  CommandResult check = journal_tool({"hledger", "-f", "2026.journal", "check"}, dir);
  EXPECT_EQ(check.status, 0) << check.err;
  CommandResult bal = journal_tool({"hledger", "-f", "2026.journal", "balance", "Kasse"}, dir);
  EXPECT_EQ(bal.status, 0) << bal.err;
  EXPECT_NE(bal.out.find(kasse), std::string::npos) << bal.out << "\nwanted: " << kasse;
  // One transaction for each booking and one opening each month.
  CommandResult print = journal_tool({"hledger", "-f", "2026.journal", "print"}, dir);
  int transactions = 0;
  // Moving one past each match lets the search go on to the next. A transaction at the very start
  // of the output has no newline before it and is added in the comparison below.
  for (size_t at = 0; (at = print.out.find("\n2026-", at)) != std::string::npos; ++at)
    ++transactions;
  EXPECT_EQ(transactions + (print.out.starts_with("2026-") ? 1 : 0), 12 + bookings_in(year));

  CommandResult led = journal_tool({"ledger", "-f", "2026.journal", "balance", "Kasse"}, dir);
  EXPECT_EQ(led.status, 0) << led.err;
  EXPECT_EQ(led.err, "");
  EXPECT_NE(led.out.find(kasse), std::string::npos) << led.out << "\nwanted: " << kasse;
}

TEST_F(ExportYear, AWrongStoredBalanceFailsTheBalanceAssertionOfBothTools) {
  ASSERT_TRUE(tool_installed("hledger")) << "hledger is missing; make test installs it";
  ASSERT_TRUE(tool_installed("ledger")) << "ledger is missing; make test installs it";
  YearMonth& august = year[7];
  // Raises the balance stored with the third booking of August by one cent; balances counts from
  // 0, hence index 2. That cent is the 0,01 EUR ledger must report. The export itself still
  // succeeds, as journal() expects: the tools find the error, not the program.
  write_file(dir + "/" + august.file,
             with_stored_balance(august.bytes(), 3, august.balances[2] + 1));
  journal();
  CommandResult check = journal_tool({"hledger", "-f", "2026.journal", "check"}, dir);
  EXPECT_NE(check.status, 0);
  EXPECT_NE(check.err.find("balance assertion"), std::string::npos) << check.err;
  EXPECT_NE(check.err.find("2026-08-"), std::string::npos) << check.err;
  CommandResult led = journal_tool({"ledger", "-f", "2026.journal", "balance"}, dir);
  EXPECT_NE(led.status, 0);
  EXPECT_NE(led.err.find("Balance assertion off by 0,01 EUR"), std::string::npos) << led.err;
}

// Bookings entered out of the order of their days, a zero amount, a text of
// blanks and one with the tools' comment sign still make a journal both read.
TEST(JournalExport, BookingsOutOfDayOrderKeepTheirPlaceAndTheirOwnDay) {
  ASSERT_TRUE(tool_installed("hledger")) << "hledger is missing; make test installs it";
  ASSERT_TRUE(tool_installed("ledger")) << "ledger is missing; make test installs it";
  TempDir tmp;
  // The balance runs 10,00, then 15,00, 13,00 and 13,00 again, which is the sum ledger must show
  // at the end.
  write_file(tmp.path + "/MAI.TRM", month_file("Verein", 1, "Mai", "2026", 1000,
                                               {{500, 0, 10, "Zehnter"},
                                                {-200, 4711, 8, "Achter; nachgetragen"},
                                                {0, 0, 31, "   "}}));
  CommandResult r = run_tarumbello({"--export", "journal", "MAI.TRM"}, tmp.path);
  ASSERT_EQ(r.status, 0) << r.err;
  // Booking 2 keeps its place after the one of the 10th: its first date stays at the 10th and its
  // own day, the 8th, follows the equals sign. hledger checks balance assertions in date order, so
  // a first date of the 8th would put it before booking 1. The semicolon of the text becomes a
  // comma, as it would start a comment.
  EXPECT_NE(r.out.find("\n2026-05-10=2026-05-08 (2) Achter, nachgetragen\n"), std::string::npos)
      << r.out;
  // A text of blanks leaves nothing after the number.
  EXPECT_NE(r.out.find("\n2026-05-31 (3)\n"), std::string::npos) << r.out;
  write_file(tmp.path + "/mai.journal", r.out);
  CommandResult check = journal_tool({"hledger", "-f", "mai.journal", "check"}, tmp.path);
  EXPECT_EQ(check.status, 0) << check.err;
  CommandResult led = journal_tool({"ledger", "-f", "mai.journal", "balance", "Kasse"}, tmp.path);
  EXPECT_EQ(led.status, 0) << led.err;
  EXPECT_NE(led.out.find("13,00 EUR  Kasse"), std::string::npos) << led.out;
}

// In one journal a month twice would count its bookings twice, and no
// balance assertion would show it.
TEST_F(ExportYear, AJournalTakesEachMonthOnce) {
  // Same bytes under another name: the month is known by what the file holds, not by its name.
  write_file(dir + "/MAERZ.TRM", year[2].bytes());
  std::vector<std::string> args = files({"--export", "journal"});
  args.push_back("MAERZ.TRM");
  CommandResult r = run_tarumbello(args, dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tarumbello: MAERZ.TRM: März 2026 steht schon in MRZ26.TRM\n");
  // CSV takes the same month twice.
  EXPECT_EQ(run_tarumbello(files({"--export", "csv", "MAERZ.TRM"}), dir).status, 0);
}

// Month files in hidden folders export as they do anywhere; a file that is
// itself hidden is refused.
TEST_F(ExportYear, MonthsInDotFoldersExportAsAnywhere) {
  make_dirs(dir + "/.kasse/.alt");
  write_file(dir + "/.kasse/.alt/JAN26.TRM", year[0].bytes());
  write_file(dir + "/.kasse/FEB26.TRM", year[1].bytes());
  write_file(dir + "/.kasse/.MRZ26.TRM", year[2].bytes());
  for (const char* format : {"csv", "journal"}) {
    SCOPED_TRACE(format);
    CommandResult plain = run_tarumbello({"--export", format, "JAN26.TRM", "FEB26.TRM"}, dir);
    ASSERT_EQ(plain.status, 0) << plain.err;
    // One path is relative and one absolute, yet the output must equal that of the plain names, so
    // no path may find its way into the export.
    CommandResult hidden = run_tarumbello(
        {"--export", format, ".kasse/.alt/JAN26.TRM", dir + "/.kasse/FEB26.TRM"}, dir);
    EXPECT_EQ(hidden.status, 0) << hidden.err;
    EXPECT_EQ(hidden.err, "");
    EXPECT_EQ(hidden.out, plain.out);
    CommandResult refused = run_tarumbello({"--export", format, ".kasse/.MRZ26.TRM"}, dir);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "tarumbello: .kasse/.MRZ26.TRM: ist eine versteckte Datei (Name mit Punkt am "
              "Anfang), die das Programm nicht sieht\n");
  }
}

TEST(ExportRefused, AFileThatCannotBeExportedLeavesTheOutputEmpty) {
  TempDir tmp;
  // A good file goes first in each run, so an empty output proves that nothing is written before
  // the later file has been checked.
  write_file(tmp.path + "/GUT.TRM", month_file("V", 1, "Mai", "2026", 0, {{5, 0, 3, "x"}}));
  // 2026 is no leap year, so day 29 is one too many.
  write_file(tmp.path + "/FEB.TRM", month_file("V", 1, "Februar", "2026", 0, {{5, 0, 29, "x"}}));
  write_file(tmp.path + "/NAME.TRM", month_file("V", 1, "Mai26", "2026", 0, {}));
  write_file(tmp.path + "/JAHR.TRM", month_file("V", 1, "Mai", "26", 0, {}));
  // This file and VOLL.TRM are for the same month as GUT.TRM. The journal must still name their
  // own fault, not the month given twice.
  write_file(tmp.path + "/OHNETAG.TRM", month_file("V", 1, "Mai", "2026", 0, {{5, 0, 0, "x"}}));
  // One booking over the limit of 999.
  write_file(tmp.path + "/VOLL.TRM", month_file("V", 1, "Mai", "2026", 0, incomes(1000)));
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"FEHLT.TRM", "tarumbello: FEHLT.TRM: nicht gefunden\n"},
      {"FEB.TRM", "tarumbello: FEB.TRM: Buchung 1: Tag 29 gibt es im Februar 2026 nicht\n"},
      {"NAME.TRM", "tarumbello: NAME.TRM: Monatsname \"Mai26\" unbekannt\n"},
      {"JAHR.TRM", "tarumbello: JAHR.TRM: Jahr \"26\" ist keine vierstellige Zahl\n"},
      {"OHNETAG.TRM", "tarumbello: OHNETAG.TRM: Buchung 1 hat keinen Tag\n"},
      {"VOLL.TRM", "tarumbello: VOLL.TRM: mehr als 999 Buchungen\n"},
  };
  for (const char* format : {"csv", "journal"})
    for (const auto& c : cases) {
      CommandResult r = run_tarumbello({"--export", format, "GUT.TRM", c.file}, tmp.path);
      EXPECT_EQ(r.status, 1) << format << " " << c.file;
      EXPECT_EQ(r.out, "") << format << " " << c.file;
      // The message is the same for both formats.
      EXPECT_EQ(r.err, c.message) << format;
    }
}

}  // namespace
}  // namespace tb::test
