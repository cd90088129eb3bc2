// The journal in the strict modes of hledger and ledger, with their real
// binaries: every account and the commodity declared, the accounts' types
// known (is -M, bs), months exported one by one and read together, and the
// warnings where the months given do not follow each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/run_command.h"
#include "export/year_files.h"

namespace tb::test {
namespace {

// hledger reads the journal in the locale's encoding: UTF-8 here.
CommandResult tool(const std::vector<std::string>& command, const std::string& dir) {
  return run_command(command, dir, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
}

int64_t incomes_of(const YearMonth& m) {
  int64_t sum = 0;
  for (const Booking& b : m.bookings) sum += b.amount > 0 ? b.amount : 0;
  return sum;
}

class JournalTools : public ::testing::Test, public YearOnDisk {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tool_installed("hledger")) << "hledger is missing; make test installs it";
    ASSERT_TRUE(tool_installed("ledger")) << "ledger is missing; make test installs it";
  }
  std::vector<std::string> all(std::vector<std::string> args) const {
    for (const YearMonth& m : year) args.push_back(m.file);
    return args;
  }
  // Kasse's balance as the tool shows it, with its status and messages.
  static void expect_kasse(const CommandResult& r, int64_t cents, const std::string& what) {
    EXPECT_EQ(r.status, 0) << what << ": " << r.err;
    const std::string kasse = money(cents) + " EUR  Kasse";
    EXPECT_NE(r.out.find(kasse), std::string::npos) << what << ":\n"
                                                    << r.out << "wanted: " << kasse;
  }
};

TEST_F(JournalTools, EveryStrictModeOfBothToolsTakesTheYearAndShowsTheRightSums) {
  CommandResult r = run_tarumbello(all({"--export", "journal"}), dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  write_file(dir + "/2026.journal", r.out);
  EXPECT_NE(r.out.find("commodity EUR\n    format 1000,00 EUR\n"), std::string::npos);
  EXPECT_NE(r.out.find("account Kasse\n    ; type: C\n"), std::string::npos);
  // Seven digits: the tools sort the accounts as numbers.
  EXPECT_NE(r.out.find("\n    Ausgaben:0004711\n"), std::string::npos) << r.out.substr(0, 800);

  CommandResult strict = tool({"hledger", "-f", "2026.journal", "check", "--strict"}, dir);
  EXPECT_EQ(strict.status, 0) << strict.err;
  EXPECT_EQ(strict.err, "");
  const int64_t closing = year.back().closing();
  expect_kasse(tool({"ledger", "--strict", "-f", "2026.journal", "balance", "Kasse"}, dir), closing,
               "ledger --strict");
  CommandResult strict_err = tool({"ledger", "--strict", "-f", "2026.journal", "balance"}, dir);
  EXPECT_EQ(strict_err.err, "") << "ledger --strict warns";
  expect_kasse(tool({"ledger", "--pedantic", "-f", "2026.journal", "balance", "Kasse"}, dir),
               closing, "ledger --pedantic");

  // The balance sheet has Kasse among the assets; the income statement has
  // each month's incomes as revenues.
  CommandResult bs = tool({"hledger", "-f", "2026.journal", "bs"}, dir);
  EXPECT_EQ(bs.status, 0) << bs.err;
  EXPECT_NE(bs.out.find("Kasse"), std::string::npos) << bs.out;
  EXPECT_NE(bs.out.find(money(closing) + " EUR"), std::string::npos) << bs.out;
  CommandResult is = tool({"hledger", "-f", "2026.journal", "is", "-M", "-O", "csv"}, dir);
  ASSERT_EQ(is.status, 0) << is.err;
  const size_t revenues = is.out.find("\"Revenues\"");
  const size_t expenses = is.out.find("\"Expenses\"");
  ASSERT_NE(revenues, std::string::npos) << is.out;
  ASSERT_NE(expenses, std::string::npos) << is.out;
  EXPECT_NE(is.out.find("Einnahmen:0008400"), std::string::npos) << is.out;
  EXPECT_GT(is.out.find("Ausgaben:0004711", expenses), expenses) << is.out;
  // The revenues' total row: one column a month.
  const size_t total = is.out.find("\"total\"", revenues);
  ASSERT_LT(total, expenses) << is.out;
  const std::string row = is.out.substr(total, is.out.find('\n', total) - total);
  for (const YearMonth& m : year) {
    if (incomes_of(m) != 0) {
      EXPECT_NE(row.find("\"" + money(incomes_of(m)) + " EUR\""), std::string::npos)
          << m.name << ": " << row;
    }
  }
}

// Each month in its own journal: read through one journal that includes
// them, or all in one file, both tools end on the year's closing balance.
TEST_F(JournalTools, MonthsExportedOneByOneCombineToTheRightBalance) {
  std::string includes, concatenated;
  for (const YearMonth& m : year) {
    CommandResult r = run_tarumbello({"--export", "journal", m.file}, dir);
    ASSERT_EQ(r.status, 0) << m.file << ": " << r.err;
    const std::string name = m.file.substr(0, 5) + ".journal";
    write_file(dir + "/" + name, r.out);
    includes += "include " + name + "\n";
    concatenated += r.out + "\n";
  }
  write_file(dir + "/jahr.journal", includes);
  write_file(dir + "/alle.journal", concatenated);
  const int64_t closing = year.back().closing();
  for (const char* journal : {"jahr.journal", "alle.journal"}) {
    SCOPED_TRACE(journal);
    CommandResult check = tool({"hledger", "-f", journal, "check", "--strict"}, dir);
    EXPECT_EQ(check.status, 0) << check.err;
    expect_kasse(tool({"hledger", "-f", journal, "balance", "Kasse"}, dir), closing, "hledger");
    expect_kasse(tool({"ledger", "--strict", "-f", journal, "balance", "Kasse"}, dir), closing,
                 "ledger");
  }
}

TEST_F(JournalTools, AMissingMonthOrABrokenChainIsSaidAndStatusThree) {
  std::filesystem::remove(dir + "/JUN26.TRM");
  year[8].opening += 1;  // September's opening no longer August's closing
  rewrite(year[8]);
  std::vector<std::string> args = {"--export", "journal"};
  for (const YearMonth& m : year)
    if (m.file != "JUN26.TRM") args.push_back(m.file);
  CommandResult r = run_tarumbello(args, dir);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "tarumbello: Juni 2026 fehlt\ntarumbello: September 2026: Anfangsbestand " +
                       money(year[8].opening) + " ist nicht der Endbestand " +
                       money(year[8].opening - 1) + " von August 2026\n" +
                       // and so October's no longer September's
                       "tarumbello: Oktober 2026: Anfangsbestand " + money(year[9].opening) +
                       " ist nicht der Endbestand " + money(year[9].opening + 1) +
                       " von September 2026\n");
  // The journal is written all the same, each month as its file has it.
  write_file(dir + "/2026.journal", r.out);
  expect_kasse(tool({"ledger", "-f", "2026.journal", "balance", "Kasse"}, dir),
               year.back().closing(), "ledger");
  CommandResult csv = run_tarumbello({"--export", "csv", "MAI26.TRM", "JUL26.TRM"}, dir);
  EXPECT_EQ(csv.status, 0) << "CSV keeps its order and says nothing";
  EXPECT_EQ(csv.err, "");
}

TEST(JournalAccountNames, KontenTxtNamesTheAccountsOfTheJournalAndTheCsv) {
  ASSERT_TRUE(tool_installed("hledger")) << "hledger is missing; make test installs it";
  TempDir tmp;
  write_file(tmp.path + "/MAI.TRM", month_file("Verein", 1, "Mai", "2026", 1000,
                                               {{500, 8400, 2, "Beitrag"},
                                                {-200, 4730, 8, "Briefmarken"},
                                                {-100, 4711, 9, "=Formel"}}));
  // Code page 437 (ü is 0x81), a line end of CR LF, a name with the tools'
  // separators and an apostrophe for the spreadsheet, a bad line.
  write_file(tmp.path + "/konten.txt",
             "4730;Porto \x81 Versand\r\n8400 ; Beitr\x84ge: Mitglieder\r\nkein Konto\r\n\r\n"
             "4711;=Summe\r\n");
  CommandResult j = run_tarumbello({"--export", "journal", "MAI.TRM"}, tmp.path);
  EXPECT_EQ(j.status, 0) << j.err;
  EXPECT_EQ(j.err, "tarumbello: KONTEN.TXT: Zeile 3 ist kein Konto (Nummer;Name)\n");
  EXPECT_NE(j.out.find("\n    Ausgaben:0004730 Porto ü Versand\n"), std::string::npos) << j.out;
  EXPECT_NE(j.out.find("\n    Einnahmen:0008400 Beiträge Mitglieder\n"), std::string::npos);
  write_file(tmp.path + "/mai.journal", j.out);
  CommandResult check = tool({"hledger", "-f", "mai.journal", "check", "--strict"}, tmp.path);
  EXPECT_EQ(check.status, 0) << check.err;

  CommandResult csv = run_tarumbello({"--export", "csv", "MAI.TRM"}, tmp.path);
  EXPECT_EQ(csv.status, 0) << csv.err;
  EXPECT_NE(csv.out.find(";Text;Kontoname\r\n"), std::string::npos);
  EXPECT_NE(csv.out.find(";Anfangsbestand;\r\n"), std::string::npos);
  EXPECT_NE(csv.out.find(";4730;Briefmarken;Porto ü Versand\r\n"), std::string::npos) << csv.out;
  EXPECT_NE(csv.out.find(";4711;'=Formel;'=Summe\r\n"), std::string::npos) << csv.out;

  // UTF-8 is taken as it is; without the file the CSV is as it always was.
  write_file(tmp.path + "/konten.txt", "4730;Porto ü Versand\n");
  CommandResult utf8 = run_tarumbello({"--export", "journal", "MAI.TRM"}, tmp.path);
  EXPECT_EQ(utf8.err, "");
  EXPECT_NE(utf8.out.find("Ausgaben:0004730 Porto ü Versand\n"), std::string::npos);
  std::filesystem::remove(tmp.path + "/konten.txt");
  CommandResult plain = run_tarumbello({"--export", "csv", "MAI.TRM"}, tmp.path);
  EXPECT_NE(plain.out.find(";Text\r\n"), std::string::npos);
  EXPECT_EQ(plain.out.find("Kontoname"), std::string::npos);
}

}  // namespace
}  // namespace tb::test
