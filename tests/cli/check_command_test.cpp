// --check: a year of month files checked against each other; status 0 when
// all holds, 1 with the line that names what does not, 2 when a file cannot
// be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_command.h"
#include "export/year_files.h"
#include "process.h"

namespace tb::test {
namespace {

// The tests alter a copy of the year in memory or its files on disk, run the real program in that
// directory and compare its status and output. A change to year[i] reaches the program only once
// the file is written again.
class CheckYear : public ::testing::Test, public YearOnDisk {
 protected:
  // Every month file of the directory, in the shell's order.
  CommandResult check() const {
    std::vector<std::string> args = {"--check"};
    for (const auto& e : std::filesystem::directory_iterator(dir))
      args.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted, with "--check" kept in
    // front. APR26.TRM then comes before JAN26.TRM, so a report in calendar order shows that the
    // program sorts the months itself.
    std::sort(args.begin() + 1, args.end());
    return run_tarumbello(args, dir);
  }
  // The line of the report that begins with `begin`.
  static std::string line(const CommandResult& r, const std::string& begin) {
    // Returns the first match only, so tests with the same month twice go by index instead.
    // Without a match it returns the whole report in a message, which makes the caller's
    // comparison fail and shows what was printed.
    for (const std::string& l : lines_of(r.out))
      if (l.starts_with(begin)) return l;
    return "(no line begins with \"" + begin + "\" in:\n" + r.out + ")";
  }
};

TEST_F(CheckYear, AGoodYearInAnyOrderIsTwelveLinesInCalendarOrderAllOk) {
  CommandResult r = check();
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 12u) << r.out;
  for (size_t i = 0; i < 12; ++i) {
    EXPECT_TRUE(lines[i].starts_with(year[i].name + " 2026")) << lines[i];
    EXPECT_TRUE(lines[i].ends_with("  ok")) << lines[i];
  }
  // The columns are padded to fixed widths, so the blanks are part of what is checked.
  EXPECT_EQ(lines[0], "Januar 2026    JAN26.TRM      3 Buchungen  Anfang    1500,00  Ende    " +
                          money(year[0].closing()) + "  Seite 1      ok");
  // 29 bookings from page 3 on end on page 4.
  EXPECT_EQ(line(r, "April 2026"), "April 2026     APR26.TRM     29 Buchungen  Anfang    " +
                                       money(year[3].opening) + "  Ende    " +
                                       money(year[3].closing()) + "  Seite 3-4    ok");
}

TEST_F(CheckYear, AMissingMonthIsItsOwnLine) {
  std::filesystem::remove(dir + "/JUN26.TRM");
  CommandResult r = check();
  EXPECT_EQ(r.status, 1);
  // The missing month gets a line in its place, which keeps the count at twelve, and July is still
  // ok although the month before it is not there to compare with.
  EXPECT_EQ(line(r, "Juni 2026"), "Juni 2026      fehlt");
  EXPECT_TRUE(line(r, "Juli 2026").ends_with("  ok")) << r.out;
  EXPECT_EQ(lines_of(r.out).size(), 12u);
}

// A firm may start in the middle of a year, and the current year is not
// over: only the months between those given can be missing.
TEST_F(CheckYear, NoMonthIsMissingBeforeTheFirstOrAfterTheLast) {
  std::filesystem::remove(dir + "/JAN26.TRM");
  std::filesystem::remove(dir + "/DEZ26.TRM");
  CommandResult r = check();
  EXPECT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 10u) << r.out;
  EXPECT_TRUE(lines.front().starts_with("Februar 2026")) << r.out;
  EXPECT_TRUE(lines.back().starts_with("November 2026")) << r.out;
}

TEST_F(CheckYear, AnOpeningBalanceThatIsNotTheClosingBalanceBefore) {
  // Amounts are in cents, so this is a difference of 0,01.
  year[4].opening += 1;  // May
  rewrite(year[4]);
  CommandResult r = check();
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(line(r, "Mai 2026")
                  .ends_with("  Anfangsbestand " + money(year[4].opening) +
                             " ist nicht der Endbestand " + money(year[3].closing()) +
                             " von April 2026"))
      << r.out;
  // Its closing balance moved with it, which June names in turn.
  EXPECT_TRUE(line(r, "Juni 2026").ends_with(" von Mai 2026")) << r.out;
}

TEST_F(CheckYear, AGapInThePages) {
  // 57 bookings at 28 to a page fill pages 7, 8 and 9, so July should begin on page 10 and now
  // begins on 11. The report names both numbers.
  year[6].start_page += 1;  // July, after June's 57 bookings from page 7 on
  rewrite(year[6]);
  CommandResult r = check();
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(line(r, "Juli 2026")
                  .ends_with("  erste Seite " + std::to_string(year[6].start_page) +
                             ", nach Juni 2026 folgt Seite " +
                             std::to_string(year[6].start_page - 1)))
      << r.out;
}

TEST_F(CheckYear, AMonthTwice) {
  // The copy's name sorts before the other March file, so the program is given it first and the
  // other one gets the complaint. April is still ok: the extra March does not disturb the
  // comparison with the month before.
  write_file(dir + "/MAERZ26.TRM", year[2].bytes());
  CommandResult r = check();
  EXPECT_EQ(r.status, 1);
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 13u) << r.out;
  EXPECT_TRUE(lines[2].starts_with("März 2026      MAERZ26.TRM")) << r.out;
  EXPECT_TRUE(lines[3].ends_with("  Monat doppelt, auch in MAERZ26.TRM")) << r.out;
  EXPECT_TRUE(lines[4].starts_with("April 2026") && lines[4].ends_with("  ok")) << r.out;
}

TEST_F(CheckYear, ARunningBalanceThatDoesNotFollowFromTheAmounts) {
  const YearMonth& august = year[7];
  write_file(dir + "/" + august.file,
             with_stored_balance(august.bytes(), 3, august.balances[2] + 100));
  CommandResult r = check();
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(line(r, "August 2026")
                  .ends_with("  Bestand nach Buchung 3 ist " + money(august.balances[2] + 100) +
                             ", aus den Beträgen folgt " + money(august.balances[2])))
      << r.out;
}

TEST_F(CheckYear, FromDecemberToJanuaryOfTheNextYearOnPageOne) {
  // 1000,00 and an income of 500,00 close at 1500,00, which is January's opening balance. December
  // begins on page 9 and January on page 1 without a complaint, because the page numbers start
  // again with the year.
  YearMonth december{"DEZ25.TRM", "Dezember", 12, 9, 100000, {{50000, 0, 31, "Einlage"}}, {150000}};
  write_file(dir + "/DEZ25.TRM",
             month_file("Müller & Söhne", 9, "Dezember", "2025", 100000, december.bookings));
  CommandResult r = check();
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(lines_of(r.out).front().starts_with("Dezember 2025  DEZ25.TRM")) << r.out;
}

TEST(CheckMonth, BalancesOutOfRangeAndDaysTheMonthDoesNotHave) {
  TempDir tmp;
  write_file(tmp.path + "/MINUS.TRM",
             month_file("V", 1, "Februar", "2026", 0, {{-5, 0, 2, "x"}, {5, 0, 30, "y"}}));
  CommandResult r = run_tarumbello({"--check", "MINUS.TRM"}, tmp.path);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "Februar 2026   MINUS.TRM      2 Buchungen  Anfang       0,00  Ende       0,00  "
            "Seite 1      Buchung 2: Tag 30 gibt es im Februar 2026 nicht; Bestand nach Buchung "
            "1 (-0,05) liegt nicht zwischen 0,00 und 999999,99\n"
            "               Kassenfehlbetrag am 02.02.2026: -0,05 nach Buchungsdatum\n");
}

TEST(CheckMonth, AFirstPageBelowOneIsNamedAndOneBookingIsOneBuchung) {
  TempDir tmp;
  // The page column keeps its width for "1", "0" and "-3", so each expected end carries its own
  // number of blanks. Only the first case gives status 0.
  const struct {
    int start_page;
    std::string end;
  } cases[] = {
      {1, "Seite 1      ok\n"},
      {0, "Seite 0      erste Seite 0 ist kleiner als 1\n"},
      {-3, "Seite -3     erste Seite -3 ist kleiner als 1\n"},
  };
  for (const auto& c : cases) {
    write_file(tmp.path + "/MAI26.TRM",
               month_file("V", c.start_page, "Mai", "2026", 0, {{250, 0, 2, "x"}}));
    CommandResult r = run_tarumbello({"--check", "MAI26.TRM"}, tmp.path);
    EXPECT_EQ(r.status, c.start_page >= 1 ? 0 : 1) << r.out;
    EXPECT_EQ(
        r.out,
        "Mai 2026       MAI26.TRM      1 Buchung    Anfang       0,00  Ende       2,50  " + c.end);
  }
}

// The same month from two folders: the line of the second names the first
// file as it was given, folder and all.
TEST_F(CheckYear, AMonthTwiceFromAnotherFolderIsNamedWithItsFolder) {
  make_dirs(dir + "/kopie");
  write_file(dir + "/kopie/MAI26.TRM", year[4].bytes());
  std::vector<std::string> args = {"--check"};
  for (const YearMonth& m : year) args.push_back(m.file);
  // The copy is named last, after all twelve months, so the May file named before it counts as the
  // first.
  args.push_back("kopie/MAI26.TRM");
  CommandResult r = run_tarumbello(args, dir);
  EXPECT_EQ(r.status, 1);
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 13u) << r.out;
  EXPECT_TRUE(lines[4].ends_with("  ok")) << r.out;
  EXPECT_TRUE(lines[5].starts_with("Mai 2026       MAI26.TRM")) << r.out;
  EXPECT_TRUE(lines[5].ends_with("  Monat doppelt, auch in MAI26.TRM")) << r.out;

  // Given the other way round, the copy comes first.
  args.erase(args.begin() + 5);
  // Index 0 is "--check", so index 5 was May's own file; named again at the end, it now follows
  // the copy.
  args.push_back("MAI26.TRM");
  r = run_tarumbello(args, dir);
  EXPECT_TRUE(lines_of(r.out).at(5).ends_with("  Monat doppelt, auch in kopie/MAI26.TRM")) << r.out;
}

TEST_F(CheckYear, AFileThatCannotBeReadIsStatusTwoAndNoReport) {
  std::filesystem::create_directory(dir + "/ORDNER.TRM");
  // One booking more than the 999 a month can hold. This file is also a second May, which would
  // otherwise give status 1; an unreadable file takes precedence, and no month is reported at all.
  write_file(dir + "/VOLL.TRM", month_file("V", 1, "Mai", "2026", 0, incomes(1000)));
  CommandResult r = check();
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // Each unreadable file gets its own line, so the first one does not hide the second.
  EXPECT_EQ(r.err,
            "tarumbello: ORDNER.TRM: ist ein Ordner\n"
            "tarumbello: VOLL.TRM: mehr als 999 Buchungen\n");
  EXPECT_EQ(run_tarumbello({"--check"}, dir).status, 2);  // no file named: wrong use
}

}  // namespace
}  // namespace tb::test
