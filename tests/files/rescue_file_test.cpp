// The emergency save: a signal that ends the program while the booking
// editor holds changes not yet saved leaves the month in RETTUNG.TRM (or the
// first free RETTUNGn.TRM), byte for byte a month file, and nothing else.
#include "files/rescue_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/error.h"
#include "process.h"
#include "scenario/month_files.h"
#include "shell/program.h"
#include "support/host_call_faults.h"

namespace tb::test {
namespace {

const std::string kHeader = "1NMuster GmbH{Enter}1{Enter}1{Enter}1991{Enter}500{Enter}";
const std::string kFirstBooking = "+250{Enter}{Enter}2{Enter}Einlage{Enter}";
const std::string kSecondBooking = "-199{Enter}47{Enter}5{Enter}Porto, Briefmarken{Enter}";
const std::string kTypedMonth = kHeader + kFirstBooking + kSecondBooking;
constexpr const char* kPickFirstFile = "{Down}{Down}{Enter}";

const std::vector<Booking> kTypedBookings = {{250, 0, 2, "Einlage"},
                                             {-199, 47, 5, "Porto, Briefmarken"}};

std::string typed_month_file(const std::vector<Booking>& bookings = kTypedBookings) {
  return month_file("Muster GmbH", 1, "Januar", "1991", 500, bookings);
}

// A session that ends by a signal at the first key poll after its script.
struct SignalledSession : Session {
  int ended_by = 0;    // the signal run_program passed on, 0 when none came through
  std::string report;  // the line for standard error it carried
  Screen screen_at_signal;
  int windows_at_signal = -1;
  std::function<void()> before_signal = [] {};

  explicit SignalledSession(const std::string& data_dir = "C:\\KASSE\\") {
    write_file(here("TARUM33.INF"), settings_file(data_dir));
  }

  void run_until_signal(const std::string& script, int signal = SIGHUP) {
    plat.on_poll = [this, signal] {
      if (!plat.keys.empty()) return;
      screen_at_signal = plat.screen;
      windows_at_signal = prog.windows.count;
      before_signal();
      throw Terminated{signal};
    };
    try {
      run(script);
    } catch (const Terminated& t) {
      ended_by = t.signal;
      report = t.report;
    }
  }

  // Host names of the files in a directory beside TARUM33.INF, sorted.
  std::vector<std::string> files_in(const std::string& dir) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      std::string name = e.path().filename().string();
      if (name != "TARUM33.INF") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> files_here() const { return files_in(cwd); }
};

TEST(RescueFile, EverySignalThatEndsTheProgramSavesTheTypedBookings) {
  const struct {
    const char* name;
    int signal;
  } signals[] = {
      {"SIGHUP", SIGHUP}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGQUIT", SIGQUIT}};
  for (const auto& sig : signals) {
    SCOPED_TRACE(sig.name);
    SignalledSession s;
    s.run_until_signal(kTypedMonth, sig.signal);
    EXPECT_EQ(s.ended_by, sig.signal);  // passed on, so the process ends with 128 + signal
    EXPECT_EQ(s.files_here(), std::vector<std::string>{"RETTUNG.TRM"});
    EXPECT_EQ(read_file(s.here("RETTUNG.TRM")), typed_month_file());
  }
}

// The signal comes while a booking is being typed: what the record holds goes
// in, with the running balance that follows from it; a line opened for a
// booking whose amount has not been typed yet is left out.
TEST(RescueFile, ABookingBeingTypedGoesInWithWhatItHoldsSoFar) {
  const struct {
    std::string keys;
    std::vector<Booking> bookings;
  } cases[] = {
      {kHeader + kFirstBooking + "-", {kTypedBookings[0]}},
      {kHeader + kFirstBooking + "-19", {kTypedBookings[0]}},
      {kHeader + kFirstBooking + "-199{Enter}4", {kTypedBookings[0], {-199, 0, 0, ""}}},
      {kHeader + kFirstBooking + "-199{Enter}47{Enter}5{Enter}Porto",
       {kTypedBookings[0], {-199, 47, 5, ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    SignalledSession s;
    s.run_until_signal(c.keys);
    EXPECT_EQ(read_file(s.here("RETTUNG.TRM")), typed_month_file(c.bookings));
  }
}

// From the first accepted header field on, a new month counts as changed.
TEST(RescueFile, ATypedHeaderWithoutBookingsIsRescuedToo) {
  const struct {
    std::string keys;
    std::string file;
  } cases[] = {
      {"1NMuster GmbH{Enter}", "Muster GmbH\r\n 0 \r\n\r\n\r\n 0 \r\n"},
      {"1NMuster GmbH{Enter}1{Enter}1{Enter}19", "Muster GmbH\r\n 1 \r\nJanuar\r\n\r\n 0 \r\n"},
      {kHeader, typed_month_file({})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    SignalledSession s;
    s.run_until_signal(c.keys);
    EXPECT_EQ(read_file(s.here("RETTUNG.TRM")), c.file);
  }
}

TEST(RescueFile, NothingIsWrittenWhenNothingHasChanged) {
  const std::string saved = kTypedMonth + "{Esc}SJAN91{Enter}";
  const std::string opened = std::string("2") + kPickFirstFile;
  const char* cases[] = {
      "",                                    // at the menu
      "1N",                                  // the header field is still empty
      "1NMuster GmbH",                       // typed, not yet accepted
      "1J{Down}{Down}{Enter}",               // carried over, nothing typed
      "2{Down}{Down}{Enter}",                // opened
      "2{Down}{Down}{Enter}{Up}{PgUp}{F1}",  // moved about, help window open
      "2{Down}{Down}{Enter}{Up}+12",         // an amount typed, not yet taken
      "2{Down}{Down}{Enter}{Up}{Ins}",       // an empty line opened, no amount yet
  };
  for (const char* keys : cases) {
    SCOPED_TRACE(keys);
    SignalledSession s;
    write_file(s.here("JAN91.TRM"), typed_month_file());
    s.run_until_signal(keys);
    EXPECT_EQ(s.ended_by, SIGHUP);
    EXPECT_EQ(s.files_here(), std::vector<std::string>{"JAN91.TRM"});
  }
  for (const std::string& keys : {saved, saved + opened}) {  // saved, then maybe opened again
    SCOPED_TRACE(keys);
    SignalledSession s;
    s.run_until_signal(keys);
    EXPECT_EQ(s.files_here(), std::vector<std::string>{"JAN91.TRM"});
  }
}

TEST(RescueFile, ChangesToAnOpenedMonthAreRescued) {
  const struct {
    const char* keys;
    std::vector<Booking> bookings;
  } cases[] = {
      {"{Up}{Up}{Del}", {kTypedBookings[1]}},
      {"{Up}{Up}{Ins}+300{Enter}", {{300, 0, 0, ""}, kTypedBookings[0], kTypedBookings[1]}},
      {"{Up}+300{Enter}{Enter}", {kTypedBookings[0], {300, 0, 5, "Porto, Briefmarken"}}},
      {"+1{Enter}{Enter}9{Enter}Zins{Enter}",
       {kTypedBookings[0], kTypedBookings[1], {1, 0, 9, "Zins"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    SignalledSession s;
    write_file(s.here("JAN91.TRM"), typed_month_file());
    s.run_until_signal(std::string("2") + kPickFirstFile + c.keys);
    EXPECT_EQ(read_file(s.here("JAN91.TRM")), typed_month_file());  // the month file as it was
    EXPECT_EQ(read_file(s.here("RETTUNG.TRM")), typed_month_file(c.bookings));
  }
}

TEST(RescueFile, TakesTheFirstFreeNameAndLeavesEveryOtherFileAsItWas) {
  const struct {
    std::vector<std::string> present;
    std::string written;
  } cases[] = {
      {{"RETTUNG.TRM"}, "RETTUNG1.TRM"},
      {{"RETTUNG.TRM", "RETTUNG1.TRM"}, "RETTUNG2.TRM"},
      {{"RETTUNG.TRM", "RETTUNG2.TRM"}, "RETTUNG1.TRM"},
      {{"rettung.trm"}, "RETTUNG1.TRM"},
      {{"RETTUNG.TRM", "RETTUNG1.TRM", "RETTUNG2.TRM", "RETTUNG3.TRM", "RETTUNG4.TRM",
        "RETTUNG5.TRM", "RETTUNG6.TRM", "RETTUNG7.TRM", "RETTUNG8.TRM", "RETTUNG9.TRM"},
       "RETTUN10.TRM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    SignalledSession s;
    std::vector<std::string> expected = c.present;
    for (const auto& name : c.present) write_file(s.here(name), "alt " + name + "\r\n");
    s.run_until_signal(kTypedMonth);
    expected.push_back(c.written);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(s.files_here(), expected);
    EXPECT_EQ(read_file(s.here(c.written)), typed_month_file());
    for (const auto& name : c.present) EXPECT_EQ(read_file(s.here(name)), "alt " + name + "\r\n");
  }
}

// A directory of that name is in the way as much as a file.
TEST(RescueFile, ADirectoryOfThatNameIsPassedOver) {
  SignalledSession s;
  make_dirs(s.here("RETTUNG.TRM"));
  make_dirs(s.here("Rettung1.trm"));
  s.run_until_signal(kTypedMonth);
  EXPECT_EQ(s.files_here(),
            (std::vector<std::string>{"RETTUNG.TRM", "RETTUNG2.TRM", "Rettung1.trm"}));
  EXPECT_EQ(read_file(s.here("RETTUNG2.TRM")), typed_month_file());
}

TEST(RescueFile, NamesStayDosNames) {
  const struct {
    int n;
    const char* name;
  } cases[] = {{0, "RETTUNG.TRM"},   {1, "RETTUNG1.TRM"},  {9, "RETTUNG9.TRM"},
               {10, "RETTUN10.TRM"}, {99, "RETTUN99.TRM"}, {100, "RETTU100.TRM"},
               {999, "RETTU999.TRM"}};
  for (const auto& c : cases) EXPECT_EQ(rescue_file_name(c.n), c.name) << c.n;
}

TEST(RescueFile, GoesToTheDataDirectoryOrWhenThatIsGoneToTheCurrentOne) {
  {
    SignalledSession s("C:\\DATEN\\");
    make_dirs(s.c_root + "/daten");
    s.run_until_signal(kTypedMonth);
    EXPECT_EQ(s.files_here(), std::vector<std::string>{});
    EXPECT_EQ(read_file(s.c_root + "/daten/RETTUNG.TRM"), typed_month_file());
  }
  {
    SignalledSession s("C:\\FEHLT\\");
    s.run_until_signal(kTypedMonth);
    EXPECT_EQ(read_file(s.here("RETTUNG.TRM")), typed_month_file());
  }
}

// Without a settings file the data directory is empty: the current directory.
TEST(RescueFile, WithoutSettingsGoesToTheCurrentDirectory) {
  SignalledSession s;
  std::filesystem::remove(s.here("TARUM33.INF"));
  s.run_until_signal("J1" + kTypedMonth);
  EXPECT_EQ(s.files_here(), std::vector<std::string>{"RETTUNG.TRM"});
  EXPECT_EQ(read_file(s.here("RETTUNG.TRM")), typed_month_file());
}

// A rescue may come with a window or a file dialog open: it only writes the
// file; the screen and the window stack stay as they were.
TEST(RescueFile, WithADialogOpenOnlyTheFileIsWritten) {
  for (const std::string& keys : {kTypedMonth + "{Esc}S", kTypedMonth + "{F1}",
                                  kHeader + "+250{Enter}{Enter}2{Enter}Ein{F10}"}) {
    SCOPED_TRACE(keys);
    SignalledSession s;
    s.run_until_signal(keys);
    EXPECT_GE(s.windows_at_signal, 1);
    EXPECT_EQ(s.prog.windows.count, s.windows_at_signal);
    EXPECT_EQ(s.plat.screen.cells, s.screen_at_signal.cells);
    EXPECT_EQ(s.plat.screen.row, s.screen_at_signal.row);
    EXPECT_EQ(s.plat.screen.col, s.screen_at_signal.col);
    EXPECT_TRUE(file_exists(s.here("RETTUNG.TRM")));
  }
}

// A disk that refuses every write: no file, no half-written file, no
// "System Fehler"; the program still ends on the signal.
TEST(RescueFile, AFailedWriteLeavesNothingAndTheProgramStillEnds) {
  SignalledSession s;
  s.plat.disk_write_errno = ENOSPC;
  s.run_until_signal(kTypedMonth);
  EXPECT_EQ(s.ended_by, SIGHUP);
  EXPECT_EQ(s.files_here(), std::vector<std::string>{});
  EXPECT_EQ(s.plat.screen.cells, s.screen_at_signal.cells);
}

// The line the program writes on standard error once the terminal is given
// back: where the month went, or why it could not be written anywhere.
TEST(RescueFile, TheLineForStandardErrorSaysWhereOrWhyNot) {
  const struct {
    std::string data_dir;
    int disk_error;
    std::string keys;
    std::string line;  // with <KASSE> for the start folder
  } cases[] = {
      {"C:\\KASSE\\", 0, kTypedMonth, "tarumbello: Notsicherung des Monats in <KASSE>/RETTUNG.TRM"},
      {"C:\\KASSE\\", ENOSPC, kTypedMonth,
       "tarumbello: Notsicherung des Monats nicht möglich (<KASSE>: Datenträger voll)"},
      {"C:\\FEHLT\\", EFBIG, kTypedMonth,
       "tarumbello: Notsicherung des Monats nicht möglich (C:\\FEHLT\\: Ordner nicht vorhanden; "
       "<KASSE>: Datei größer als erlaubt (Größenbeschränkung))"},
      {"C:\\KASSE\\", 0, "1N", ""},  // nothing to save: nothing to say
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    SignalledSession s(c.data_dir);
    s.plat.disk_write_errno = c.disk_error;
    s.run_until_signal(c.keys);
    std::string line = c.line;
    if (size_t at = line.find("<KASSE>"); at != std::string::npos) line.replace(at, 7, s.cwd);
    EXPECT_EQ(s.report, line);
  }
}

// Whatever folder a file dialog shows when the signal comes, and whatever the
// dialog made of the data directory, the month goes to the folder it was
// opened in, or when that cannot be written, to the folder current at start.
TEST(RescueFile, WithAFileDialogOpenItGoesToTheMonthsFolderNotTheDialogs) {
  const std::string save = kTypedMonth + "{Esc}S";
  const struct {
    std::string keys;
    bool folder_fails;
  } cases[] = {
      {save, false},                         // the name field
      {save + "{Esc}", false},               // the list
      {save + "{Esc}{Down}{Enter}", false},  // C:\ listed after "..\"
      {save + "{Esc}{Enter}D", false},       // drive D: chosen
      {save + "{Esc}{Down}{Enter}", true},   // C:\ listed, the month's folder gone
      {save + "{Esc}{Enter}D{Esc}", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys + (c.folder_fails ? ", folder gone" : ""));
    SignalledSession s("C:\\DATEN\\");
    const std::string daten = s.c_root + "/daten";
    make_dirs(daten);
    if (c.folder_fails) s.before_signal = [&] { std::filesystem::remove_all(daten); };
    s.run_until_signal(c.keys);
    const std::string expected = (c.folder_fails ? s.cwd : daten) + "/RETTUNG.TRM";
    EXPECT_EQ(read_file(expected), typed_month_file());
    EXPECT_EQ(s.report, "tarumbello: Notsicherung des Monats in " + expected);
    for (const std::string& other : {s.c_root, s.c_root + "/home", s.cwd, daten})
      if (other + "/RETTUNG.TRM" != expected) {
        EXPECT_FALSE(file_exists(other + "/RETTUNG.TRM")) << other;
      }
  }
}

TEST(RescueFile, AReadOnlyDataDirectoryGivesWayToTheStartFolder) {
  if (ran_again_as_nobody()) return;
  SignalledSession s("C:\\DATEN\\");
  const std::string daten = s.c_root + "/daten";
  make_dirs(daten);
  s.before_signal = [&] { chmod(daten.c_str(), 0555); };
  s.run_until_signal(kTypedMonth + "{Esc}S{Esc}{Down}{Enter}");
  chmod(daten.c_str(), 0755);
  EXPECT_EQ(read_file(s.here("RETTUNG.TRM")), typed_month_file());
  EXPECT_FALSE(file_exists(s.c_root + "/RETTUNG.TRM"));
}

// The same for any user, the folder refused by the system itself.
TEST(RescueFile, ADataDirectoryTheSystemRefusesGivesWayToTheStartFolder) {
  SignalledSession s("C:\\DATEN\\");
  const std::string daten = s.c_root + "/daten";
  make_dirs(daten);
  HostCallFaults faults;
  s.before_signal = [&] { faults.fail("open", EACCES, daten + "/"); };
  s.run_until_signal(kTypedMonth + "{Esc}S{Esc}{Down}{Enter}");
  EXPECT_EQ(read_file(s.here("RETTUNG.TRM")), typed_month_file());
  EXPECT_FALSE(file_exists(daten + "/RETTUNG.TRM"));
  EXPECT_TRUE(names_in(daten).empty());
  EXPECT_FALSE(file_exists(s.c_root + "/RETTUNG.TRM"));
}

// The free name is found by trying names, not by reading the folder: in a
// folder of 10,000 entries it is the first one not taken in any spelling.
TEST(RescueFile, BesideTenThousandEntriesTheFirstFreeNameIsTaken) {
  SignalledSession s("C:\\FEHLT\\");
  for (int i = 0; i < 10'000; ++i) write_file(s.here("M" + std::to_string(i) + ".TRM"), "");
  for (const char* name : {"RETTUNG.TRM", "RETTUNG1.TRM", "Rettung2.trm", "rettung3.TRM"})
    write_file(s.here(name), "alt");
  s.run_until_signal(kTypedMonth);
  EXPECT_EQ(read_file(s.here("RETTUNG4.TRM")), typed_month_file());
  EXPECT_EQ(read_file(s.here("RETTUNG.TRM")), "alt");
  EXPECT_EQ(s.files_here().size(), 10'005u);
}

// One instance of the program in a process of its own over the drive at
// c_root, typing a month for firm; at its last key it says so on ready_fd and
// waits for SIGHUP, which it takes as the terminal does: a flag that the key
// poll turns into Terminated. Its exit status is 0 when it reported its
// emergency save.
volatile std::sig_atomic_t g_hangup = 0;
void note_hangup(int) { g_hangup = 1; }

pid_t start_instance(const std::string& c_root, const std::string& firm, int ready_fd) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  sigset_t hup, before;
  sigemptyset(&hup);
  sigaddset(&hup, SIGHUP);
  sigprocmask(SIG_BLOCK, &hup, &before);
  struct sigaction act {};
  act.sa_handler = note_hangup;
  sigaction(SIGHUP, &act, nullptr);
  HeadlessPlatform plat;
  plat.fs.mount('C', c_root);
  plat.fs.start_in(c_root + "/kasse");
  Program prog(plat);
  plat.on_poll = [&] {
    if (!plat.keys.empty()) return;
    char c = 'r';
    (void)!write(ready_fd, &c, 1);
    while (!g_hangup) sigsuspend(&before);
    throw Terminated{SIGHUP};
  };
  plat.type("1N" + firm + "{Enter}1{Enter}1{Enter}1991{Enter}500{Enter}" + kFirstBooking);
  int status = 1;
  try {
    run_program(prog);
  } catch (const Terminated& t) {
    status = t.report.find("Notsicherung des Monats in") != std::string::npos ? 0 : 2;
  } catch (...) {
    status = 3;  // nothing may leave the child but its exit
  }
  _exit(status);
}

// Instances in one folder, all ended by SIGHUP at the same moment (a closed
// ssh session): each month lands in a file of its own, none replaces another.
TEST(RescueFile, InstancesEndedAtTheSameMomentEachKeepTheirMonth) {
  constexpr int kInstances = 8;
  constexpr int kRounds = 3;
  TempDir tmp;
  const std::string kasse = tmp.path + "/kasse";
  make_dirs(kasse);
  write_file(kasse + "/TARUM33.INF", settings_file(""));
  std::vector<std::string> firms;
  for (int round = 0; round < kRounds; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    std::vector<pid_t> pids;
    for (int i = 0; i < kInstances; ++i) {
      firms.push_back("Firma " + std::to_string(round) + "-" + std::to_string(i));
      pids.push_back(start_instance(tmp.path, firms.back(), ready[1]));
    }
    close(ready[1]);
    char c;
    for (int i = 0; i < kInstances; ++i) ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    for (pid_t pid : pids) kill(pid, SIGHUP);
    for (pid_t pid : pids) {
      int status = -1;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
  }
  std::vector<std::string> rescued;
  for (const auto& e : std::filesystem::directory_iterator(kasse)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("RETTU", 0) != 0) continue;
    const std::string file = read_file(e.path().string());
    rescued.push_back(file.substr(0, file.find('\r')));
  }
  std::sort(rescued.begin(), rescued.end());
  std::sort(firms.begin(), firms.end());
  EXPECT_EQ(rescued, firms);
}

}  // namespace
}  // namespace tb::test
