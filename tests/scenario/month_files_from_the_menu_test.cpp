// Month files reached and kept from the main menu on: host names that are no
// DOS names, a save that fails on the way to the disk or in a write-protected
// directory, a data directory that has gone away since the settings were
// written, a drive E, and a directory with more files than the list holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "harness.h"
#include "scenario/month_files.h"
#include "support/host_call_faults.h"

namespace tb::test {
namespace {

constexpr const char* kPickFirstEntryAfterParent = "{Down}{Down}{Enter}";
constexpr const char* kFileError = "Falscher Dateiname oder Laufwerksfehler weiter mit ENTER";
constexpr uint8_t kBlinkingWhiteOnRed = 0x80 | (15 + 16 * 4);

const std::string kMay = month_file("Verein", 1, "Mai", "2026", 1000, {{500, 0, 3, "Einlage"}});
// The same month with one more booking, as the program writes it.
const std::string kMayWithZins =
    month_file("Verein", 1, "Mai", "2026", 1000, {{500, 0, 3, "Einlage"}, {250, 0, 4, "Zins"}});
constexpr const char* kBookZins = "+250{Enter}{Enter}4{Enter}Zins{Enter}";

// A month in "Documents/Kassenbuch 2026.trm" below the data directory: both
// names are no DOS names and show under their short names.
void put_month_with_long_names(Session& s) {
  make_dirs(s.cwd + "/Documents");
  write_file(s.here("TARUM33.INF"), settings_file("C:\\KASSE\\"));
  write_file(s.cwd + "/Documents/Kassenbuch 2026.trm", kMay);
}

class LongHostNames : public ::testing::Test {
 protected:
  Session s;
  const std::string docs = s.cwd + "/Documents";
  void SetUp() override { put_month_with_long_names(s); }
};

TEST_F(LongHostNames, TheDialogShowsTheShortNamesAndTheMonthOpensFromThem) {
  s.run(std::string("2") + kPickFirstEntryAfterParent);
  // Inside DOCUME~1: its heading (18 characters centred on 29 columns, the
  // half to the even column 20) and the file under its short name.
  EXPECT_EQ(s.text(6, 14, 31), "█     C:\\KASSE\\DOCUME~1\\      █");
  EXPECT_EQ(s.text(11, 22, 13), "KASSEN~1.TRM ");

  Session t;
  put_month_with_long_names(t);
  t.run(std::string("2") + kPickFirstEntryAfterParent + kPickFirstEntryAfterParent + "{Up}");
  EXPECT_EQ(t.text(4, 4, 29), "Kassenabrechnung für : Verein");
  EXPECT_EQ(t.text(6, 4, 68),
            "Seite:   1  Monat: Mai        Jahr: 2026  Anfangsbestand:      10.00");
  EXPECT_EQ(t.text(11, 1, 79),
            "║[+/-]│      5.00 │           │        │     15.00 │  3 │ Einlage             ║");
}

TEST_F(LongHostNames, SavingUnderTheShortNameReplacesTheHostFile) {
  s.run(std::string("2") + kPickFirstEntryAfterParent + kPickFirstEntryAfterParent + kBookZins +
        "{Esc}S{Enter}j");
  EXPECT_TRUE(menu_shown(s));
  EXPECT_EQ(read_file(docs + "/Kassenbuch 2026.trm"), kMayWithZins);
  // No second file under the short name, no temporary file left behind.
  EXPECT_EQ(names_in(docs), std::set<std::string>{"Kassenbuch 2026.trm"});
  EXPECT_EQ(read_file(s.here("TARUM33.INF")), settings_file("C:\\KASSE\\DOCUME~1\\"));
}

TEST_F(LongHostNames, TheSaveDialogProposesTheShortNameAndAsksBeforeReplacing) {
  s.run(std::string("2") + kPickFirstEntryAfterParent + kPickFirstEntryAfterParent + kBookZins +
        "{Esc}S");
  EXPECT_EQ(s.text(6, 5, 29), " Name: KASSEN~1.TRM          ");
  EXPECT_EQ(s.text(5, 5, 29), "     C:\\KASSE\\DOCUME~1\\      ");

  Session t;
  put_month_with_long_names(t);
  t.run(std::string("2") + kPickFirstEntryAfterParent + kPickFirstEntryAfterParent + kBookZins +
        "{Esc}S{Enter}");
  EXPECT_EQ(t.text(16, 26, 27), "Eine Datei mit diesem Namen");
  EXPECT_EQ(read_file(t.cwd + "/Documents/Kassenbuch 2026.trm"), kMay);
}

// Every write fails when it reaches the disk (a full disk): neither the old
// month file nor the old settings file is touched, nothing is left behind,
// and the user gets the message, then the save dialog with the month kept.
class FullDisk : public ::testing::Test {
 protected:
  Session s;
  // The settings as an older program left them: a fourth line the program
  // never writes, so a rewritten file would show.
  const std::string old_settings = settings_file("C:\\KASSE\\") + "alt\r\n";
  const std::string save_keys =
      std::string("2") + kPickFirstEntryAfterParent + kBookZins + "{Esc}S{Enter}j";
  void SetUp() override {
    write_file(s.here("TARUM33.INF"), old_settings);
    write_file(s.here("MAI.TRM"), kMay);
    s.plat.disk_write_errno = ENOSPC;
  }
};

TEST_F(FullDisk, TheMessageBlinksAndBothOldFilesStayAsTheyWere) {
  s.run(save_keys);
  EXPECT_EQ(s.text(23, 12, 56), kFileError);
  EXPECT_EQ(s.attr(23, 12), kBlinkingWhiteOnRed);
  EXPECT_EQ(read_file(s.here("MAI.TRM")), kMay);
  EXPECT_EQ(read_file(s.here("TARUM33.INF")), old_settings);
  EXPECT_EQ(names_in(s.cwd), (std::set<std::string>{"MAI.TRM", "TARUM33.INF"}));
}

TEST_F(FullDisk, EnterBringsTheSaveDialogBackWithTheMonthStillThere) {
  s.run(save_keys + "{Enter}");
  EXPECT_EQ(s.text(4, 4, 31), "█───────" + std::string(" Dateiauswahl ") + "────────█");
  EXPECT_EQ(s.text(6, 5, 29), " Name: MAI.TRM               ");
  EXPECT_EQ(booking_count(s.prog.month), 2);
  EXPECT_EQ(s.prog.month.bookings[1].balance, 1750);
  EXPECT_EQ(s.prog.month.bookings[1].text, "Zins");
}

TEST_F(FullDisk, OnceTheDiskHasRoomTheSameSaveSucceeds) {
  const int keys_before_retry = static_cast<int>(parse_keys(save_keys + "{Enter}").size());
  s.plat.on_poll = [&] {
    if (s.plat.keys_taken == keys_before_retry) s.plat.disk_write_errno = 0;
  };
  s.run(save_keys + "{Enter}{Enter}j");
  EXPECT_TRUE(menu_shown(s));
  EXPECT_EQ(read_file(s.here("MAI.TRM")), kMayWithZins);
  EXPECT_EQ(read_file(s.here("TARUM33.INF")), settings_file("C:\\KASSE\\"));
  EXPECT_EQ(names_in(s.cwd), (std::set<std::string>{"MAI.TRM", "TARUM33.INF"}));
}

// Makes a host directory read-only for this process: by its permissions, or,
// for root, whom permissions do not stop, by the immutable flag. Undone at the
// end so the temporary tree can be removed.
class ReadOnlyDir {
 public:
  explicit ReadOnlyDir(std::string dir) : dir_(std::move(dir)) {
    namespace fs = std::filesystem;
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    if (refuses_writes()) return;
    fs::permissions(dir_, fs::perms::owner_all);
    int fd = open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      immutable_ = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
  }
  ~ReadOnlyDir() {
    if (immutable_) {
      int fd = open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
      int flags = 0;
      if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        ioctl(fd, FS_IOC_SETFLAGS, &flags);
      }
      if (fd >= 0) close(fd);
    }
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
  }
  ReadOnlyDir(const ReadOnlyDir&) = delete;
  ReadOnlyDir& operator=(const ReadOnlyDir&) = delete;

  bool refuses_writes() const {
    const std::string probe = dir_ + "/PROBE";
    int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return true;
    close(fd);
    unlink(probe.c_str());
    return false;
  }

 private:
  std::string dir_;
  bool immutable_ = false;
};

// A month opened from a write-protected data directory and saved there: the
// message, the old file as it was, and after Enter the dialog with the month
// still in memory.
TEST(ReadOnlyDataDirectory, SavingGivesTheMessageAndLosesNothing) {
  Session s;
  make_dirs(s.cwd + "/RO");
  write_file(s.here("TARUM33.INF"), settings_file("C:\\KASSE\\RO\\"));
  write_file(s.cwd + "/RO/MAI.TRM", kMay);
  ReadOnlyDir read_only(s.cwd + "/RO");
  if (!read_only.refuses_writes()) GTEST_SKIP() << "no way to write-protect a directory here";
  s.run(std::string("2") + kPickFirstEntryAfterParent + kBookZins + "{Esc}S{Enter}j");
  EXPECT_EQ(s.text(23, 12, 56), kFileError);
  EXPECT_EQ(s.attr(23, 12), kBlinkingWhiteOnRed);
  EXPECT_EQ(read_file(s.cwd + "/RO/MAI.TRM"), kMay);
  EXPECT_EQ(names_in(s.cwd + "/RO"), std::set<std::string>{"MAI.TRM"});
  EXPECT_EQ(read_file(s.here("TARUM33.INF")), settings_file("C:\\KASSE\\RO\\"));

  Session t;
  make_dirs(t.cwd + "/RO");
  write_file(t.here("TARUM33.INF"), settings_file("C:\\KASSE\\RO\\"));
  write_file(t.cwd + "/RO/MAI.TRM", kMay);
  ReadOnlyDir read_only_too(t.cwd + "/RO");
  t.run(std::string("2") + kPickFirstEntryAfterParent + kBookZins + "{Esc}S{Enter}j{Enter}");
  EXPECT_EQ(t.text(6, 5, 29), " Name: MAI.TRM               ");
  EXPECT_EQ(booking_count(t.prog.month), 2);
  EXPECT_EQ(t.prog.month.bookings[1].text, "Zins");
  EXPECT_EQ(read_file(t.cwd + "/RO/MAI.TRM"), kMay);
}

// The same for any user, the folder refused by the system itself.
TEST(ReadOnlyDataDirectory, AFolderTheSystemRefusesToWriteGivesTheMessageAndLosesNothing) {
  Session s;
  make_dirs(s.cwd + "/RO");
  write_file(s.here("TARUM33.INF"), settings_file("C:\\KASSE\\RO\\"));
  write_file(s.cwd + "/RO/MAI.TRM", kMay);
  HostCallFaults faults;
  faults.fail("open", EACCES, s.cwd + "/RO/.~");
  s.run(std::string("2") + kPickFirstEntryAfterParent + kBookZins + "{Esc}S{Enter}j{Enter}");
  EXPECT_EQ(s.text(6, 5, 29), " Name: MAI.TRM               ");
  EXPECT_EQ(booking_count(s.prog.month), 2);
  EXPECT_EQ(s.prog.month.bookings[1].text, "Zins");
  EXPECT_EQ(read_file(s.cwd + "/RO/MAI.TRM"), kMay);
  EXPECT_EQ(names_in(s.cwd + "/RO"), std::set<std::string>{"MAI.TRM"});
  EXPECT_EQ(read_file(s.here("TARUM33.INF")), settings_file("C:\\KASSE\\RO\\"));
}

// The data directory of the settings file no longer exists: the dialog stands
// in its nearest existing parent, under that directory's own name.
TEST(VanishedDataDirectory, TheDialogShowsTheNearestExistingParent) {
  Session s;
  write_file(s.here("TARUM33.INF"), settings_file("C:\\KASSE\\WEG\\ALT\\"));
  write_file(s.here("MAI.TRM"), kMay);
  s.run("2");
  EXPECT_EQ(s.text(6, 14, 31), "█          C:\\KASSE\\          █");
  EXPECT_EQ(s.text(10, 22, 13), "..\\          ");
  EXPECT_EQ(s.text(11, 22, 13), "MAI.TRM      ");

  Session t;
  write_file(t.here("TARUM33.INF"), settings_file("C:\\KASSE\\WEG\\ALT\\"));
  write_file(t.here("MAI.TRM"), kMay);
  t.run(std::string("2") + kPickFirstEntryAfterParent + "{Up}");
  EXPECT_EQ(t.text(4, 4, 29), "Kassenabrechnung für : Verein");
  EXPECT_EQ(t.prog.data_dir, "C:\\KASSE\\");
}

// A drive E that exists is offered after C and D and can be chosen.
TEST(DriveE, IsOfferedAfterCAndDAndItsMonthsOpen) {
  auto with_drive_e = [](Session& s) -> Session& {
    make_dirs(s.tmp.path + "/e");
    s.plat.fs.mount('E', s.tmp.path + "/e");
    write_file(s.here("TARUM33.INF"), settings_file("C:\\KASSE\\"));
    write_file(s.tmp.path + "/e/JUNI.TRM", month_file("Auf E", 4, "Juni", "2026", 0, {}));
    return s;
  };
  Session s;
  with_drive_e(s).run("2{Enter}");
  EXPECT_EQ(s.text(20, 14, 31), "█───" + std::string(" Zulässig sind A C D E ") + "───█");

  Session t;
  with_drive_e(t).run("2{Enter}e");
  EXPECT_EQ(t.text(6, 14, 31), "█             E:\\             █");
  EXPECT_EQ(t.text(10, 22, 13), "JUNI.TRM     ");  // a root: no parent entry

  Session u;
  with_drive_e(u).run("2{Enter}E{Down}{Enter}");
  EXPECT_EQ(u.text(4, 4, 28), "Kassenabrechnung für : Auf E");
  EXPECT_EQ(u.prog.data_dir, "E:\\");
}

// A directory of 600 month files: the list holds 512 entries, the drive entry
// and the parent entry among them, so the bar stops on the 512th.
TEST(ManyFiles, TheListEndsAfter512Entries) {
  auto picked_after = [](const std::string& moves) {
    Session s;
    make_dirs(s.cwd + "/VIELE");
    write_file(s.here("TARUM33.INF"), settings_file("C:\\KASSE\\VIELE\\"));
    for (int i = 1000; i < 1600; ++i) {
      const std::string name = "F" + std::to_string(i);
      write_file(s.cwd + "/VIELE/" + name + ".TRM", month_file(name, 1, "Mai", "2026", 0, {}));
    }
    s.run("2" + moves + "{Enter}");
    EXPECT_EQ(s.text(4, 4, 23), "Kassenabrechnung für : ") << moves.size();
    return s.prog.month_file_name;
  };
  std::string downs;
  for (int i = 0; i < 511; ++i) downs += "{Down}";
  const Bytes last = picked_after(downs);
  EXPECT_EQ(last.size(), 9u);  // one of the files, F1000.TRM to F1599.TRM
  EXPECT_EQ(picked_after(downs + "{Down}{Down}{Down}"), last);
  std::string pages;
  for (int i = 0; i < 120; ++i) pages += "{PgDn}";
  EXPECT_EQ(picked_after(pages), last);
  EXPECT_NE(picked_after(downs.substr(6)), last);
}

}  // namespace
}  // namespace tb::test
