// --lock: months closed for good, only when the year check finds nothing
// wrong with them; the closing on record in the change log, the file made
// read-only, named by --check, which also finds a change after it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_command.h"
#include "export/year_files.h"
#include "files/change_log_line.h"
#include "files/log_chain.h"
#include "platform/sha256.h"
#include "process.h"

namespace tb::test {
namespace {

const std::string kClosedOn = "festgeschrieben am \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d";

bool matches(const std::string& text, const std::string& pattern) {
  return std::regex_match(text, std::regex(pattern));
}

mode_t mode_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

class LockMonths : public ::testing::Test, public YearOnDisk {
 protected:
  std::string path(int m) const { return dir + "/" + year[m].file; }
  std::string log() const {
    return file_exists(dir + "/KASSEBUC.LOG") ? read_file(dir + "/KASSEBUC.LOG") : "";
  }
  CommandResult run(std::vector<std::string> args) const { return run_tarumbello(args, dir); }
  std::vector<std::string> all_months() const {
    std::vector<std::string> files;
    for (const YearMonth& ym : year) files.push_back(ym.file);
    return files;
  }
};

TEST_F(LockMonths, AMonthTheCheckFindsFaultWithIsRefusedAndNothingIsClosed) {
  write_file(path(5), with_stored_balance(year[5].bytes(), 2, 1));  // a balance of June
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;  // a regular expression
  } cases[] = {
      {{"--lock", "MAI26.TRM", "JUN26.TRM"},
       1,
       "tarumbello: JUN26\\.TRM: Bestand nach Buchung 2 ist 0,01, aus den Beträgen folgt "
       "[0-9]+,[0-9]{2}\n"
       "tarumbello: nichts festgeschrieben\n"},
      {{"--lock", "MAI26.TRM", "JUL26.TRM"},
       1,
       "tarumbello: Juni 2026 fehlt\ntarumbello: nichts festgeschrieben\n"},
      {{"--lock", "MAI26.TRM", "FEHLT.TRM"},
       2,
       "tarumbello: FEHLT\\.TRM: [^\n]+\ntarumbello: nichts festgeschrieben\n"},
      {{"--lock"}, 2, "tarumbello: keine Monatsdatei angegeben \\(Hilfe: tarumbello --help\\)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const CommandResult r = run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(matches(r.err, c.err)) << r.err;
    EXPECT_EQ(log(), "");
    EXPECT_EQ(read_file(path(4)), year[4].bytes());
    EXPECT_EQ(mode_of(path(4)) & 0200, 0200u);
  }
  // The month the check finds nothing wrong with alone is closed.
  EXPECT_EQ(run({"--lock", "MAI26.TRM"}).status, 0);
  EXPECT_EQ(mode_of(path(4)) & 0222, 0u);
}

TEST_F(LockMonths, AClosedMonthIsOnRecordReadOnlyNamedByTheCheckAndReadAsBefore) {
  const CommandResult csv_before = run({"--export", "csv", "MAI26.TRM"});
  ASSERT_EQ(csv_before.status, 0);
  const CommandResult r = run({"--lock", "MAI26.TRM", "JUN26.TRM"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> said = lines_of(r.out);
  ASSERT_EQ(said.size(), 2u) << r.out;
  EXPECT_TRUE(matches(said[0], "MAI26\\.TRM " + kClosedOn)) << said[0];
  EXPECT_TRUE(matches(said[1], "JUN26\\.TRM " + kClosedOn)) << said[1];

  const std::string record = log();
  const std::vector<std::string> lines = lines_of(record);
  ASSERT_EQ(lines.size(), 2u) << record;
  for (int i = 0; i < 2; ++i) {
    const YearMonth& ym = year[4 + i];
    MonthClosing c;
    ASSERT_TRUE(parse_closing_entry(split_chained(lines[i]).text, c)) << lines[i];
    EXPECT_EQ(c.file, ym.file);
    EXPECT_EQ(c.host_name, ym.file);
    EXPECT_EQ(c.sha256, sha256(ym.bytes()));
    EXPECT_EQ(mode_of(path(4 + i)) & 0222, 0u);
    EXPECT_EQ(read_file(path(4 + i)), ym.bytes());
  }
  EXPECT_EQ(mode_of(path(6)) & 0200, 0200u);  // July stays open

  // Closed once: closing it again adds nothing.
  const CommandResult again = run({"--lock", "MAI26.TRM"});
  EXPECT_EQ(again.status, 0);
  EXPECT_TRUE(matches(again.out, "MAI26\\.TRM schon " + kClosedOn + "\n")) << again.out;
  EXPECT_EQ(log(), record);

  // The check names it under its line, and a file only touched is no change.
  utimbuf times{1000000000, 1000000000};
  ASSERT_EQ(utime(path(4).c_str(), &times), 0);
  std::vector<std::string> args = all_months();
  args.insert(args.begin(), "--check");
  const CommandResult check = run(args);
  EXPECT_EQ(check.status, 0) << check.out;
  const std::vector<std::string> report = lines_of(check.out);
  // Under each closed month also its history: the log holds its closing
  // and no state of a save.
  ASSERT_EQ(report.size(), 18u) << check.out;
  EXPECT_TRUE(report[4].starts_with("Mai 2026       MAI26.TRM") && report[4].ends_with("  ok"));
  EXPECT_TRUE(matches(report[5], std::string(15, ' ') + kClosedOn)) << report[5];
  EXPECT_EQ(report[6],
            std::string(15, ' ') + "Protokoll KASSEBUC.LOG: Kette unversehrt (2 Zeilen)");
  EXPECT_EQ(report[7], std::string(15, ' ') + "Verlauf: kein Stand im Protokoll");
  EXPECT_TRUE(report[8].starts_with("Juni 2026"));
  EXPECT_TRUE(matches(report[9], std::string(15, ' ') + kClosedOn)) << report[9];

  // The log lists it; the exports read it as ever.
  const CommandResult listed = run({"--log", "MAI26.TRM"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out, std::string(split_chained(lines[0]).text) + "\n");
  const CommandResult csv = run({"--export", "csv", "MAI26.TRM"});
  EXPECT_EQ(csv.status, 0);
  EXPECT_EQ(csv.out, csv_before.out);
}

// Root ignores the permission bits, and so does anyone who gives the write
// permission back: a closed month changed after its closing is a finding.
TEST_F(LockMonths, AClosedMonthChangedAfterwardsIsAFindingAndStaysClosed) {
  ASSERT_EQ(run({"--lock", "MAI26.TRM"}).status, 0);
  ASSERT_EQ(chmod(path(4).c_str(), 0644), 0);
  YearMonth changed = year[4];
  changed.bookings[0].text = "Anders";  // the month itself still holds
  write_file(path(4), changed.bytes());

  const CommandResult check = run({"--check", "MAI26.TRM"});
  EXPECT_EQ(check.status, 1);
  const std::vector<std::string> report = lines_of(check.out);
  ASSERT_EQ(report.size(), 4u) << check.out;
  EXPECT_TRUE(report[0].ends_with("  ok")) << report[0];
  EXPECT_TRUE(matches(report[1], std::string(15, ' ') + kClosedOn + ", danach verändert"))
      << report[1];
  // Its history: the closing is the log's one line, and no save of this
  // version put a state of it on record.
  EXPECT_EQ(report[2],
            std::string(15, ' ') + "Protokoll KASSEBUC.LOG: Kette unversehrt (1 Zeilen)");
  EXPECT_EQ(report[3], std::string(15, ' ') + "Verlauf: kein Stand im Protokoll");

  const std::string record = log();
  const CommandResult lock = run({"--lock", "MAI26.TRM"});
  EXPECT_EQ(lock.status, 1);
  EXPECT_EQ(lock.err,
            "tarumbello: MAI26.TRM: nach der Festschreibung verändert\n"
            "tarumbello: nichts festgeschrieben\n");
  EXPECT_EQ(log(), record);
}

}  // namespace
}  // namespace tb::test
