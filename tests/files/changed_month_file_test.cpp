// A save never replaces a month file that another program (another instance
// of this one) changed since this program read or last wrote it: the file
// error message, then the save dialog again, so the month goes under another
// name and nothing is lost. New and unchanged files are saved as always.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "harness.h"
#include "log_text.h"
#include "process.h"
#include "scenario/month_files.h"
#include "seconds_fs.h"

namespace tb::test {
namespace {

const std::string kOpenFirst = "2{Down}{Down}{Enter}";  // [ Laufwerk ], ..\, JAN91.TRM
const std::string kBookAndSave = "+300{Enter}{Enter}9{Enter}Zins{Enter}{Esc}S{Enter}";
const std::string kRefusedTail = "{Enter}JAN92.TRM{Enter}";  // after the message: another name
const char* kMessage = "Falscher Dateiname oder Laufwerksfehler weiter mit ENTER";

const Booking kOld = {250, 0, 2, "Einlage"};
const Booking kOurs = {300, 0, 9, "Zins"};
const Booking kTheirs = {-199, 47, 5, "Porto"};

// Another program's edit inside the file: the same number of bytes, written
// over the old ones where they stand.
void change_in_place(const std::string& path, const std::string& from, const std::string& to) {
  ASSERT_EQ(from.size(), to.size());
  const size_t at = read_file(path).find(from);
  ASSERT_NE(at, std::string::npos);
  const int fd = open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(pwrite(fd, to.data(), to.size(), static_cast<off_t>(at)),
            static_cast<ssize_t>(to.size()));
  close(fd);
}

// A session that lets "the other program" act the moment an overwrite
// question comes up, and notes whether the file error message came after it.
struct TwoWriters : Session {
  std::function<void(int)> other;  // with the number of the question, from 1
  int questions = 0;
  bool asked = false;
  bool message = false;
  bool dialog_again = false;

  TwoWriters() {
    prog.keep_change_log = true;
    write_file(here("TARUM33.INF"), settings_file("C:\\KASSE\\"));
    write_file(here("JAN91.TRM"), muster_january({kOld}));
    plat.on_poll = [this] {
      const bool question = row(20).find("überschreiben ?") != std::string::npos;
      if (question && !asked) other(++questions);
      asked = question;
      if (row(23).find(kMessage) != std::string::npos) message = true;
      if (message && row(4).find("Dateiauswahl") != std::string::npos) dialog_again = true;
    };
  }
};

TEST(ChangedMonthFile, IsNeverReplacedButSavedUnderAnotherName) {
  const std::string path_of_jan = "/JAN91.TRM";
  const struct {
    const char* what;
    std::function<void(const std::string&)> other;
    bool refused;
  } cases[] = {
      {"nothing", [](const std::string&) {}, false},
      {"saved its own bookings",
       [](const std::string& f) {
         write_file(f + ".new", muster_january({kOld, kTheirs}));
         std::filesystem::rename(f + ".new", f);
       },
       true},
      {"wrote into it",
       [](const std::string& f) {
         write_file(f, muster_january({kOld, kTheirs}));
       },
       true},
      {"changed a text in place, as long as before, and put its time back (touch -r)",
       [](const std::string& f) {
         const std::string stamp = f + ".stamp";
         write_file(stamp, "");
         ASSERT_EQ(run_process({"touch", "-r", f, stamp}).status, 0);
         change_in_place(f, "Einlage", "Ausgabe");
         ASSERT_EQ(run_process({"touch", "-r", stamp, f}).status, 0);
         std::filesystem::remove(stamp);
       },
       true},
      // Nothing of what was read is lost: the save goes through.
      {"only touched it",
       [](const std::string& f) {
         timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
         utimensat(AT_FDCWD, f.c_str(), times, 0);
       },
       false},
      {"saved the very same bytes its own way",
       [](const std::string& f) {
         write_file(f + ".new", read_file(f));
         std::filesystem::rename(f + ".new", f);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TwoWriters s;
    const std::string file = s.here("JAN91.TRM");
    s.other = [&](int) { c.other(file); };
    const std::string theirs = [&] {
      TempDir copy;
      write_file(copy.path + path_of_jan, read_file(file));
      c.other(copy.path + path_of_jan);
      return read_file(copy.path + path_of_jan);
    }();
    s.run(kOpenFirst + kBookAndSave + "J" + (c.refused ? kRefusedTail : ""));
    EXPECT_EQ(s.questions, 1);
    EXPECT_EQ(s.message, c.refused);
    EXPECT_EQ(s.dialog_again, c.refused);
    // The change log holds the save that happened, never the refused one.
    const std::string log = log_entries(read_file(s.here("KASSEBUC.LOG")));
    if (c.refused) {
      EXPECT_EQ(read_file(file), theirs);
      EXPECT_EQ(read_file(s.here("JAN92.TRM")), muster_january({kOld, kOurs}));
      EXPECT_EQ(log.find("JAN91.TRM"), std::string::npos) << log;
      EXPECT_NE(log.find("JAN92.TRM Buchung 2 hinzugefügt"), std::string::npos) << log;
    } else {
      EXPECT_EQ(read_file(file), muster_january({kOld, kOurs}));
      EXPECT_NE(log.find("JAN91.TRM Buchung 2 hinzugefügt"), std::string::npos) << log;
    }
    EXPECT_NE(s.row(15).find("1 = Neuen Monat anlegen"), std::string::npos) << s.row(15);
  }
}

// Gone since it was read: the save makes it anew, without a question.
TEST(ChangedMonthFile, DeletedMeanwhileIsSavedAsANewFile) {
  TwoWriters s;
  bool deleted = false;
  s.plat.on_poll = [&] {
    if (!deleted && s.plat.keys.size() == 1) {  // before the Enter that confirms the name
      std::filesystem::remove(s.here("JAN91.TRM"));
      deleted = true;
    }
  };
  s.run(kOpenFirst + kBookAndSave);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(read_file(s.here("JAN91.TRM")), muster_january({kOld, kOurs}));
}

// What this program wrote itself counts as well: after saving JAN91.TRM and
// opening another month, saving it over JAN91.TRM, which another program has
// changed since, is refused.
TEST(ChangedMonthFile, ChangedSinceThisProgramLastWroteItIsNotReplacedEither) {
  TwoWriters s;
  write_file(s.here("MAR91.TRM"), month_file("Muster GmbH", 3, "März", "1991", 550, {}));
  s.other = [&](int question) {
    if (question == 2) write_file(s.here("JAN91.TRM"), muster_january({kTheirs}));
  };
  // JAN91 opened and saved, then MAR91 opened and saved as JAN91, which the
  // other program changed while the second question stood.
  s.run(kOpenFirst + "{Esc}S{Enter}J" + "2{Down}{Down}{Down}{Enter}{Esc}SJAN91.TRM{Enter}J" +
        kRefusedTail);
  EXPECT_EQ(read_file(s.here("JAN91.TRM")), muster_january({kTheirs}));
  EXPECT_EQ(read_file(s.here("JAN92.TRM")), month_file("Muster GmbH", 3, "März", "1991", 550, {}));
  EXPECT_EQ(s.questions, 2);
  EXPECT_TRUE(s.message);
}

// Where timestamps have whole seconds (ext4 with 128-byte inodes, like ext3;
// FAT has two), a change within the second of the read leaves device, inode,
// size and modification time as they were; so does a file replaced by rename
// twice, which gets its inode number back. The bytes tell all the same.
TEST(ChangedMonthFile, WithTimestampsOfWholeSecondsAChangeOfTheSameSizeIsRefused) {
  const struct {
    const char* what;
    const char* their_text;  // of the booking, when they are done
    std::function<void(const std::string&)> other;
  } cases[] = {
      {"changed in place", "Ausgabe",
       [](const std::string& f) { change_in_place(f, "Einlage", "Ausgabe"); }},
      {"replaced by rename, twice", "Porto02",
       [](const std::string& f) {
         for (const char* text : {"Porto01", "Porto02"}) {
           write_file(f + ".new", muster_january({{kOld.amount, kOld.account, kOld.day, text}}));
           std::filesystem::rename(f + ".new", f);
         }
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TwoWriters s;
    SecondsFileSystem seconds(s.cwd);  // over the start folder, hiding what is there
    if (!seconds.mounted())
      std::cerr << "No file system of whole seconds here (" << seconds.lacking
                << "): the modification time is set back instead\n";
    write_file(s.here("TARUM33.INF"), settings_file("C:\\KASSE\\"));
    write_file(s.here("JAN91.TRM"), muster_january({kOld}));
    const std::string file = s.here("JAN91.TRM");
    struct stat read_as {
    }, changed_as{};
    s.other = [&](int) {
      ASSERT_EQ(stat(file.c_str(), &read_as), 0);
      c.other(file);
      ASSERT_EQ(stat(file.c_str(), &changed_as), 0);
      // A second that began meanwhile, or a file system of finer times: the
      // time of the read is put back, as the same second would have left it.
      if (changed_as.st_mtim.tv_sec != read_as.st_mtim.tv_sec || !seconds.mounted()) {
        const timespec times[2] = {{0, UTIME_OMIT}, read_as.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
        ASSERT_EQ(stat(file.c_str(), &changed_as), 0);
      }
    };
    const std::string theirs_after =
        muster_january({{kOld.amount, kOld.account, kOld.day, c.their_text}});
    s.run(kOpenFirst + kBookAndSave + "J" + kRefusedTail);
    // The situation is the real one: nothing but the bytes differs.
    EXPECT_EQ(changed_as.st_dev, read_as.st_dev);
    if (seconds.mounted()) {
      EXPECT_EQ(changed_as.st_ino, read_as.st_ino);
    }
    EXPECT_EQ(changed_as.st_size, read_as.st_size);
    EXPECT_EQ(changed_as.st_mtim.tv_sec, read_as.st_mtim.tv_sec);
    EXPECT_EQ(changed_as.st_mtim.tv_nsec, read_as.st_mtim.tv_nsec);
    EXPECT_TRUE(s.message);
    EXPECT_TRUE(s.dialog_again);
    EXPECT_EQ(read_file(file), theirs_after);
    EXPECT_EQ(read_file(s.here("JAN92.TRM")), muster_january({kOld, kOurs}));
  }
}

// A month opened through a symbolic link (JAN91.TRM -> X1.TRM) whose link
// another program then points at another month (X2.TRM): the save would
// replace a file this program never read, so it is refused, and both months
// stay as they are.
TEST(ChangedMonthFile, AMonthOpenedThroughALinkPointedElsewhereMeanwhileIsNotSavedThere) {
  TwoWriters s;
  const std::string x2 = month_file("Muster GmbH", 3, "März", "1991", 550, {kTheirs});
  std::filesystem::remove(s.here("JAN91.TRM"));
  write_file(s.here("X1.TRM"), muster_january({kOld}));
  write_file(s.here("X2.TRM"), x2);
  ASSERT_EQ(symlink("X1.TRM", s.here("JAN91.TRM").c_str()), 0);
  s.other = [&](int) {
    std::filesystem::remove(s.here("JAN91.TRM"));
    ASSERT_EQ(symlink("X2.TRM", s.here("JAN91.TRM").c_str()), 0);
  };
  s.run(kOpenFirst + kBookAndSave + "J" + kRefusedTail);
  EXPECT_TRUE(s.message);
  EXPECT_EQ(read_file(s.here("X2.TRM")), x2);
  EXPECT_EQ(read_file(s.here("X1.TRM")), muster_january({kOld}));
  EXPECT_EQ(read_file(s.here("JAN92.TRM")), muster_january({kOld, kOurs}));
  EXPECT_EQ(std::filesystem::read_symlink(s.here("JAN91.TRM")), "X2.TRM");
}

}  // namespace
}  // namespace tb::test
