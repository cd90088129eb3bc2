// Months closed for good: the closing's line in the change log, the files
// layer telling whether a month file is closed, and never writing one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../filedialog/dialog_fixture.h"
#include "filedialog/month_dialog.h"
#include "files/change_log.h"
#include "files/fileops.h"
#include "files/monthfile.h"
#include "files/rescue_file.h"
#include "files/settings.h"
#include "log_text.h"
#include "platform/sha256.h"
#include "scenario/month_files.h"

namespace tb::test {
namespace {

const Moment kClosed{{5, 1, 2027}, {1, 12, 0}};
const Moment kLater{{6, 1, 2027}, {8, 0, 0}};

TEST(ClosingLine, AClosingIsOneLineThatReadsBackTheSame) {
  MonthClosing c;
  c.time = kClosed;
  c.file = "KASSEN~1.TRM";
  c.host_name = "Kassenbuch \"Mai\" ä.trm";
  c.sha256 = sha256("Mai");
  const std::string line = format_closing_entry(c);
  EXPECT_EQ(line,
            "2027-01-05 01:12:00 KASSEN~1.TRM festgeschrieben; Datei \"Kassenbuch "
            "\"\"Mai\"\" ä.trm\", SHA-256 " +
                hex(sha256("Mai")));
  MonthClosing back;
  ASSERT_TRUE(parse_closing_entry(line, back));
  EXPECT_EQ(back, c);

  const std::string bad[] = {
      "",
      line.substr(0, line.size() - 1),  // a digit short
      line + "0",
      line + " ",
      std::string(line).replace(line.size() - 64, 1, "G"),
      std::string(line).replace(line.find("festgeschrieben"), 15, "geschlossen"),
      "2027-01-05 01:12:00 MAI.TRM festgeschrieben; Datei \"\", SHA-256 " + hex(sha256("")),
      "2027-01-05 01:12:00 MAI.TRM festgeschrieben; Datei \"a\tb\", SHA-256 " + hex(sha256("")),
  };
  for (const std::string& l : bad) EXPECT_FALSE(parse_closing_entry(l, back)) << l;
  ChangeEntry e;
  EXPECT_FALSE(parse_change_entry(line, e));  // no booking's or header's entry
}

class ClosedMonth : public DialogFixture {
 protected:
  const std::string bytes = month_file("Verein", 2, "Mai", "2026", 50000, {{10000, 0, 1, "A"}});
  ClosedMonth() {
    p.data_dir = "C:\\KASSE\\";
    file("kasse/Mai26.trm", bytes);
    file("kasse/JUNI26.TRM", bytes);
  }
  MonthClosing close(const Bytes& path) {
    MonthClosing c;
    EXPECT_EQ(put_closing_on_record(p, path, kClosed, c), 0);
    return c;
  }
  bool error_message_shown() const {
    return text(23, 12, 56) == "Falscher Dateiname oder Laufwerksfehler weiter mit ENTER";
  }
};

TEST_F(ClosedMonth, TheLogBesideTheFileTellsWhetherItIsClosedAndWhenWithWhichBytes) {
  EXPECT_FALSE(month_closing(p, "C:\\KASSE\\MAI26.TRM"));  // no log yet
  const MonthClosing c = close("C:\\KASSE\\MAI26.TRM");
  EXPECT_EQ(c.file, "MAI26.TRM");
  EXPECT_EQ(c.host_name, "Mai26.trm");
  EXPECT_EQ(c.sha256, sha256(bytes));
  EXPECT_EQ(log_entries(read_file(host("kasse/KASSEBUC.LOG"))), format_closing_entry(c) + "\n");

  p.io_error = 0;
  const std::optional<MonthClosing> found = month_closing(p, "C:\\KASSE\\MAI26.TRM");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, c);
  EXPECT_EQ(p.io_error, 0);
  // Reached by another path, it is the same file.
  ASSERT_EQ(p.fs.change_dir("C:\\KASSE"), 0);
  EXPECT_TRUE(month_closing(p, "MAI26.TRM"));
  // Another month beside it is open, and so is a file of that name elsewhere.
  EXPECT_FALSE(month_closing(p, "C:\\KASSE\\JUNI26.TRM"));
  file("archiv/Mai26.trm", bytes);
  EXPECT_FALSE(month_closing(p, "C:\\ARCHIV\\MAI26.TRM"));
  // A second closing adds a line, but the month was closed at the first.
  MonthClosing again;
  ASSERT_EQ(put_closing_on_record(p, "C:\\KASSE\\MAI26.TRM", kLater, again), 0);
  EXPECT_EQ(month_closing(p, "C:\\KASSE\\MAI26.TRM")->time, kClosed);
  // Deleted and put there anew, in capitals or not, the name is still closed.
  std::filesystem::remove(host("kasse/Mai26.trm"));
  file("kasse/MAI26.TRM", "");
  EXPECT_TRUE(month_closing(p, "C:\\KASSE\\MAI26.TRM"));
}

// A month file may hold a line of megabytes (damaged, or made so): the
// SHA-256 of a closing, and of the file later, is still of every byte, so a
// change deep in that line shows.
TEST_F(ClosedMonth, TheDigestOfAClosedMonthHoldsEveryByteOfALongLine) {
  std::string long_line =
      "Verein" + std::string(size_t{3} << 20, 'x') + "\r\n 2 \r\nMai\r\n2026\r\n 500 \r\n";
  file("kasse/LANG.TRM", long_line);
  const MonthClosing c = close("C:\\KASSE\\LANG.TRM");
  EXPECT_EQ(c.sha256, sha256(long_line));
  long_line[size_t{5} << 19] = 'y';  // past the first two megabytes
  std::filesystem::permissions(host("kasse/LANG.TRM"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  file("kasse/LANG.TRM", long_line);
  Sha256Digest now{};
  ASSERT_EQ(file_digest(p, "C:\\KASSE\\LANG.TRM", now), 0);
  EXPECT_EQ(now, sha256(long_line));
  EXPECT_NE(now, c.sha256);
}

// The short name KASSEN~1.TRM goes to another file once the closed one is
// gone: the closing belongs to the file's own name, not to the short one.
TEST_F(ClosedMonth, AClosingBelongsToTheHostNameNotToTheShortName) {
  file("kasse/Kassenbuch Mai.trm", bytes);
  const MonthClosing c = close("C:\\KASSE\\KASSEN~1.TRM");
  EXPECT_EQ(c.host_name, "Kassenbuch Mai.trm");
  std::filesystem::remove(host("kasse/Kassenbuch Mai.trm"));
  file("kasse/Kassenbuch Juni.trm", bytes);
  Session fresh;  // short names are handed out anew in a new run
  FileAccess f{fresh.plat.fs};
  std::filesystem::copy(host("kasse"), fresh.c_root + "/kasse");
  EXPECT_EQ(f.fs.host_path("C:\\KASSE\\KASSEN~1.TRM"), fresh.c_root + "/kasse/Kassenbuch Juni.trm");
  EXPECT_FALSE(month_closing(f, "C:\\KASSE\\KASSEN~1.TRM"));
}

// Every way the program writes a file refuses a closed month, whatever its
// permission bits say and whoever runs it (the tests run as root too).
TEST_F(ClosedMonth, NothingTheProgramWritesReplacesAClosedMonth) {
  close("C:\\KASSE\\MAI26.TRM");
  const std::string closed_file = host("kasse/Mai26.trm");
  ASSERT_EQ(chmod(closed_file.c_str(), 0644), 0);  // writable, as if someone gave it back
  int handle = -1;
  p.io_error = 0;
  EXPECT_FALSE(open_for_writing(p, "C:\\KASSE\\MAI26.TRM", handle));
  EXPECT_EQ(p.io_error, 1);
  EXPECT_EQ(handle, -1);
  close_all_files(p);
  // An open month beside it is written as ever.
  p.io_error = 0;
  ASSERT_TRUE(open_for_writing(p, "C:\\KASSE\\JUNI26.TRM", handle));
  write_month_file(p, handle, p.month);
  EXPECT_TRUE(close_all_files(p));
  EXPECT_NE(read_file(host("kasse/JUNI26.TRM")), bytes);

  // The save onto it, after the overwrite question: the file error
  // message, and the save dialog again with the month still in memory.
  p.keep_change_log = true;
  p.month_file_name = "MAI26.TRM";
  test::append_booking(p.month, 3, 2500, 0, cp("Neu"));
  p.month_changed = true;
  const std::string log_before = read_file(host("kasse/KASSEBUC.LOG"));
  bool saved = true;
  bool message = false;
  s.plat.on_poll = [&] { message = message || error_message_shown(); };
  // The message, then the dialog again, which Esc and Esc leave.
  EXPECT_TRUE(run("{Enter}j{Enter}{Esc}{Esc}", [&] { saved = save_month(p); }));
  EXPECT_FALSE(saved);
  EXPECT_TRUE(message);
  EXPECT_EQ(read_file(closed_file), bytes);
  EXPECT_EQ(read_file(host("kasse/KASSEBUC.LOG")), log_before);  // nothing noted for it
  EXPECT_EQ(p.month.bookings.size(), 1U);
  EXPECT_TRUE(p.month_changed);
  // Under another name the changes go to a file of their own.
  p.month_file_name.clear();
  EXPECT_TRUE(run("MAI26B{Enter}", [&] { saved = save_month(p); }));
  EXPECT_TRUE(saved);
  EXPECT_EQ(read_file(host("kasse/MAI26B.TRM")), month_file_bytes(p.month));
  EXPECT_EQ(read_file(closed_file), bytes);

  // The emergency save writes a rescue file and leaves the closed one be.
  const std::string said = write_rescue_file(p, p.month, "C:\\KASSE\\", kLater);
  EXPECT_EQ(said, "tarumbello: Notsicherung des Monats in " + host("kasse/RETTUNG.TRM"));
  EXPECT_EQ(read_file(host("kasse/RETTUNG.TRM")), month_file_bytes(p.month));
  EXPECT_EQ(read_file(closed_file), bytes);
}

// A symbolic link leads a write to the file it names: a link to a closed
// month, beside it or from another folder, is the closed month, and a month
// closed through a link is closed under its own name, beside itself.
TEST_F(ClosedMonth, ALinkToAClosedMonthIsTheClosedMonth) {
  close("C:\\KASSE\\MAI26.TRM");
  const std::string closed_file = host("kasse/Mai26.trm");
  ASSERT_EQ(chmod(closed_file.c_str(), 0644), 0);
  dir("archiv");
  ASSERT_EQ(symlink("Mai26.trm", host("kasse/LINK.TRM").c_str()), 0);
  ASSERT_EQ(symlink(closed_file.c_str(), host("archiv/MAI.TRM").c_str()), 0);
  for (const Bytes path : {"C:\\KASSE\\LINK.TRM", "C:\\ARCHIV\\MAI.TRM"}) {
    EXPECT_TRUE(month_closing(p, path)) << path;
    int handle = -1;
    p.io_error = 0;
    EXPECT_FALSE(open_for_writing(p, path, handle)) << path;
    EXPECT_EQ(p.io_error, 1);
    close_all_files(p);
  }
  EXPECT_EQ(read_file(closed_file), bytes);

  ASSERT_EQ(symlink(host("kasse/JUNI26.TRM").c_str(), host("archiv/J.TRM").c_str()), 0);
  const MonthClosing c = close("C:\\ARCHIV\\J.TRM");
  EXPECT_EQ(c.file, "JUNI26.TRM");
  EXPECT_EQ(c.host_name, "JUNI26.TRM");
  EXPECT_TRUE(month_closing(p, "C:\\KASSE\\JUNI26.TRM"));
  EXPECT_FALSE(std::filesystem::exists(host("archiv/KASSEBUC.LOG")));
  std::filesystem::remove(host("archiv/J.TRM"));  // the link gone, the month stays closed
  EXPECT_TRUE(month_closing(p, "C:\\KASSE\\JUNI26.TRM"));
}

// A command asks for the closings of many months: each folder's log is read
// once for all of them, and says of each month what reading it for that
// month alone says, through links, with a log missing or a folder or a FIFO
// in its place, and with lines of older versions that have no chain value.
TEST_F(ClosedMonth, EachFoldersLogReadOnceSaysWhatReadingItForEachMonthSays) {
  const MonthClosing mai = close("C:\\KASSE\\MAI26.TRM");
  MonthClosing again;
  ASSERT_EQ(put_closing_on_record(p, "C:\\KASSE\\MAI26.TRM", kLater, again), 0);
  file("archiv/Mai26.trm", bytes);  // the same name in another folder
  ASSERT_EQ(symlink(host("kasse/Mai26.trm").c_str(), host("archiv/LINK.TRM").c_str()), 0);
  ASSERT_EQ(symlink(host("kasse/JUNI26.TRM").c_str(), host("archiv/J.TRM").c_str()), 0);
  file("alt/Juli26.trm", bytes);
  file("alt/AUG26.TRM", bytes);
  MonthClosing old_line;
  old_line.time = kClosed;
  old_line.file = "JULI26.TRM";
  old_line.host_name = "Juli26.trm";
  old_line.sha256 = sha256(bytes);
  file("alt/KASSEBUC.LOG", "irgendwas\n" + format_closing_entry(old_line) + "\n");
  file("ordner/SEP26.TRM", bytes);
  dir("ordner/KASSEBUC.LOG");
  file("fifo/OKT26.TRM", bytes);
  ASSERT_EQ(mkfifo(host("fifo/KASSEBUC.LOG").c_str(), 0600), 0);
  const struct {
    Bytes path;
    std::optional<MonthClosing> closing;
  } cases[] = {
      {"C:\\KASSE\\MAI26.TRM", mai},           {"C:\\KASSE\\JUNI26.TRM", std::nullopt},
      {"C:\\ARCHIV\\MAI26.TRM", std::nullopt}, {"C:\\ARCHIV\\LINK.TRM", mai},
      {"C:\\ARCHIV\\J.TRM", std::nullopt},     {"C:\\ALT\\JULI26.TRM", old_line},
      {"C:\\ALT\\AUG26.TRM", std::nullopt},    {"C:\\ORDNER\\SEP26.TRM", std::nullopt},
      {"C:\\FIFO\\OKT26.TRM", std::nullopt},   {"C:\\KASSE\\MAI26.TRM", mai},
  };
  FolderClosings read;
  const KnownClosings once = [&](const Bytes& d) { return folder_closings(p, d, read); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    p.io_error = 0;
    EXPECT_EQ(month_closing(p, c.path), c.closing);
    EXPECT_EQ(month_closing(p, c.path, once), c.closing);
    EXPECT_EQ(p.io_error, 0);
  }
  EXPECT_EQ(read.size(), 5u);  // one reading for each folder
}

// --lock takes the write permission away; a file that nobody may write is
// read-only for the program, root too, so a closed month whose log went
// missing or was cut before its closing is still not written.
TEST_F(ClosedMonth, AClosedMonthWhoseLogIsGoneStaysReadOnly) {
  close("C:\\KASSE\\MAI26.TRM");
  const std::string closed_file = host("kasse/Mai26.trm");
  ASSERT_EQ(chmod(closed_file.c_str(), 0444), 0);
  for (const std::string& log :
       {std::string(), read_file(host("kasse/KASSEBUC.LOG")).substr(0, 30)}) {
    write_file(host("kasse/KASSEBUC.LOG"), log);
    EXPECT_FALSE(month_closing(p, "C:\\KASSE\\MAI26.TRM"));
    int handle = -1;
    p.io_error = 0;
    EXPECT_FALSE(open_for_writing(p, "C:\\KASSE\\MAI26.TRM", handle));
    EXPECT_EQ(p.io_error, 1);
    close_all_files(p);
    EXPECT_EQ(read_file(closed_file), bytes);
  }
  // Its owner may give the permission back: then it is written as any file.
  ASSERT_EQ(chmod(closed_file.c_str(), 0644), 0);
  int handle = -1;
  EXPECT_TRUE(open_for_writing(p, "C:\\KASSE\\MAI26.TRM", handle));
  close_all_files(p);
}

}  // namespace
}  // namespace tb::test
