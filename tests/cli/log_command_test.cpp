// --log [MONAT]: the change log read back, all of it or one month's entries.
#include <gtest/gtest.h>

#include <string>

#include "cli/run_command.h"
#include "harness.h"
#include "process.h"
#include "scenario/month_files.h"

namespace tb::test {
namespace {

const std::string kMay1 =
    "2026-05-31 17:42:05 MAI26.TRM Buchung 1 hinzugefügt; neu: Tag 2, Betrag +2,50, Konto 0, "
    "Text \"Einlage\"\n";
// The damaged-line test cuts this entry after 40 bytes, inside the word "geändert", so the text
// must stay longer than that and the cut must leave an incomplete entry.
const std::string kJune =
    "2026-06-30 18:00:00 JUN26.TRM Kopf geändert; alt: Firma \"V\", Seite 1, Monat \"Juni\", "
    "Jahr \"2026\", Anfangsbestand 0,00; neu: Firma \"V\", Seite 2, Monat \"Juni\", Jahr "
    "\"2026\", Anfangsbestand 0,00\n";
// Written on 1 June but about MAI26.TRM. A month's entries are therefore picked by the file name
// in the line, not by its date stamp.
const std::string kMay2 =
    "2026-06-01 08:00:00 MAI26.TRM Buchung 1 gelöscht; alt: Tag 2, Betrag +2,50, Konto 0, Text "
    "\"Einlage\"\n";

class LogCommand : public ::testing::Test {
 protected:
  // Must stay declared before dir and home, whose initialisers read tmp.path.
  TempDir tmp;
  std::string dir = tmp.path + "/kasse";
  std::string home = tmp.path + "/home";
  LogCommand() {
    make_dirs(dir);
    make_dirs(home + "/Daten");
  }
  // Runs in dir with HOME pointing into the temporary folder, so the developer's own home folder
  // plays no part in the result.
  CommandResult log(const std::vector<std::string>& args) const {
    std::vector<std::string> all = {"--log"};
    all.insert(all.end(), args.begin(), args.end());
    return run_tarumbello(all, dir, {"HOME=" + home});
  }
};

TEST_F(LogCommand, AllEntriesOrThoseOfOneMonthFromTheLogInTheDataDirectory) {
  // The data directory of the settings, D:\DATEN\, is ~/Daten.
  write_file(dir + "/TARUM33.INF", settings_file("D:\\DATEN\\"));
  // The current folder gets no log here, so the output can only come from ~/Daten.
  write_file(home + "/Daten/KASSEBUC.LOG", kMay1 + kJune + kMay2);
  CommandResult all = log({});
  EXPECT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(all.out, kMay1 + kJune + kMay2);
  for (const char* month : {"MAI26.TRM", "mai26.trm"}) {
    CommandResult may = log({month});
    EXPECT_EQ(may.status, 0) << may.err;
    EXPECT_EQ(may.out, kMay1 + kMay2) << month;
  }
  // A month without entries prints nothing, although the log exists.
  EXPECT_EQ(log({"APR26.TRM"}).out, "");
}

TEST_F(LogCommand, AMonthFileNamedWithItsFolderHasItsLogBesideIt) {
  make_dirs(dir + "/2025");
  write_file(dir + "/2025/MAI26.TRM", month_file("V", 1, "Mai", "2026", 0, {}));
  // June stands first and the other May entry is in the current folder's log. Reading the wrong
  // log would print kMay2, and skipping the filter would print kJune too.
  write_file(dir + "/2025/KASSEBUC.LOG", kJune + kMay1);
  write_file(dir + "/KASSEBUC.LOG", kMay2);  // the log of the current folder
  CommandResult r = log({"2025/MAI26.TRM"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kMay1);
}

// However the month is named, folder parts and case as typed: the log of the
// folder it names, whether the month file is still there or not.
TEST_F(LogCommand, AMonthNamedWithAnyFolderPartsAndInAnyCase) {
  write_file(dir + "/TARUM33.INF", settings_file("D:\\DATEN\\"));
  // Holds no May entry, so a lookup that strayed here would give empty output in each case below.
  write_file(home + "/Daten/KASSEBUC.LOG", kJune);  // the data directory's, not asked for
  write_file(dir + "/MAI26.TRM", month_file("V", 1, "Mai", "2026", 0, {}));
  write_file(dir + "/KASSEBUC.LOG", kMay1 + kJune + kMay2);
  make_dirs(dir + "/2025");
  // Only one May entry here against two in the current folder's log, so the expected text tells
  // which of the two was read.
  write_file(dir + "/2025/KASSEBUC.LOG", kJune + kMay1);  // its MAI26.TRM is gone
  const struct {
    std::string named;
    std::string out;
  } cases[] = {
      {"MAI26.TRM", kMay1 + kMay2},
      {"mai26.trm", kMay1 + kMay2},
      {"./mai26.trm", kMay1 + kMay2},
      {"./MAI26.TRM", kMay1 + kMay2},
      {"../kasse/Mai26.Trm", kMay1 + kMay2},
      {dir + "/mai26.trm", kMay1 + kMay2},
      {"2025/mai26.trm", kMay1},
      {"./2025/MAI26.TRM", kMay1},
      {"2025/../2025/Mai26.trm", kMay1},
  };
  for (const auto& c : cases) {
    CommandResult r = log({c.named});
    EXPECT_EQ(r.status, 0) << c.named << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.named;
  }
}

TEST_F(LogCommand, DamagedLinesAreNamedAndTheRestIsShown) {
  write_file(dir + "/KASSEBUC.LOG", kMay1 + "kaputt\n" + kJune.substr(0, 40) + "\n" + kMay2);
  CommandResult r = log({});
  // Damage shows in the status even though the readable entries are printed.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, kMay1 + kMay2);
  EXPECT_EQ(r.err, "tarumbello: " + dir + "/KASSEBUC.LOG: Zeile 2 ist kein Eintrag\n" +
                       "tarumbello: " + dir + "/KASSEBUC.LOG: Zeile 3 ist kein Eintrag\n");
}

TEST_F(LogCommand, NoLogYet) {
  CommandResult r = log({});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tarumbello: " + dir + "/KASSEBUC.LOG: kein Änderungsprotokoll da\n");
  EXPECT_EQ(log({"fehlt/MAI26.TRM"}).err, "tarumbello: fehlt/MAI26.TRM: nicht gefunden\n");
  EXPECT_EQ(log({"A.TRM", "B.TRM"}).status, 2);
}

// A log of 100 MB, among its lines one of 20 MB that is no entry, is listed
// as it is read: in at most 16 MB resident (the kernel's high-water mark of
// the process; the sanitizer build counts its shadow memory too, so the
// normal build alone runs it), each damaged line named by its number.
#if !defined(__SANITIZE_ADDRESS__)
TEST_F(LogCommand, AHundredMegabyteLogIsListedAsItIsRead) {
  const std::string junk(20 << 20, 'x');
  std::string block;
  for (int i = 0; i < 999; ++i) block += kJune;
  block += kMay1;
  const std::string log_path = dir + "/KASSEBUC.LOG";
  size_t lines = 0;
  size_t mays = 0;
  {
    std::string all;
    while (all.size() < (80 << 20)) {
      all += block;
      lines += 1000;
      ++mays;
    }
    all += junk + "\n";
    ++lines;
    const size_t junk_line = lines;
    for (int i = 0; i < 10; ++i, lines += 1000, ++mays) all += block;
    write_file(log_path, all);
    ASSERT_GE(all.size(), size_t{100} << 20);
    const Finished may = run_measured({TARUMBELLO_BINARY, "--log", "MAI26.TRM"}, "", dir);
    EXPECT_EQ(may.status, 1);
    EXPECT_EQ(may.err, "tarumbello: " + log_path + ": Zeile " + std::to_string(junk_line) +
                           " ist kein Eintrag\n");
    EXPECT_EQ(may.out, repeated(kMay1, static_cast<int>(mays)));
    EXPECT_LE(may.peak_kb, 16 * 1024);
  }
  const Finished all =
      run_measured({"sh", "-c", "exec \"$0\" --log > /dev/null", TARUMBELLO_BINARY}, "", dir);
  EXPECT_EQ(all.status, 1);
  EXPECT_LE(all.peak_kb, 16 * 1024);
  EXPECT_EQ(lines, 1000 * mays + 1);
}
#endif

}  // namespace
}  // namespace tb::test
