// A save never replaces a month file that another program (another instance
// of this one) changed since this program read or last wrote it: the file
// error message, then the save dialog again, so the month goes under another
// name and nothing is lost. New and unchanged files are saved as always.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "harness.h"
#include "scenario/month_files.h"

namespace tb::test {
namespace {

const std::string kOpenFirst = "2{Down}{Down}{Enter}";  // [ Laufwerk ], ..\, JAN91.TRM
const std::string kBookAndSave = "+300{Enter}{Enter}9{Enter}Zins{Enter}{Esc}S{Enter}";
const std::string kRefusedTail = "{Enter}JAN92.TRM{Enter}";  // after the message: another name
const char* kMessage = "Falscher Dateiname oder Laufwerksfehler weiter mit ENTER";

const Booking kOld = {250, 0, 2, "Einlage"};
const Booking kOurs = {300, 0, 9, "Zins"};
const Booking kTheirs = {-199, 47, 5, "Porto"};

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
      {"only touched it",
       [](const std::string& f) {
         timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
         utimensat(AT_FDCWD, f.c_str(), times, 0);
       },
       true},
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
    const std::string log = read_file(s.here("KASSEBUC.LOG"));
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

}  // namespace
}  // namespace tb::test
