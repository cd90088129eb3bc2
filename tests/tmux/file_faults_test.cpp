// The real program in a real terminal where files fail it from outside: a
// file size limit (ulimit -f), another instance saving the same month, a
// signal while a file dialog shows another folder. Nothing typed is lost,
// the terminal is given back, and standard error says where the month went.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "scenario/month_files.h"
#include "tmux.h"

namespace tb::test {
namespace {

constexpr int kSizeLimit = 20'000;  // bytes; a month of 900 bookings is larger
const char* kFileError = "Falscher Dateiname oder Laufwerksfehler weiter mit ENTER";

class FileFaultsTest : public testing::Test, public TerminalDirs {
 protected:
  FileFaultsTest() { write_file(cwd + "/TARUM33.INF", settings_file("")); }

  std::unique_ptr<Tmux> start(const std::vector<std::string>& before = {}) {
    std::vector<std::string> command = before;
    command.push_back(TARUMBELLO_BINARY);
    auto term = std::make_unique<Tmux>(command, cwd, terminal_env(home));
    EXPECT_TRUE(term->shows("4 = Ende"));
    return term;
  }

  // Opens the first month file of the start folder in the booking editor.
  static void open_first_month(Tmux& term) {
    term.send_text("2");
    ASSERT_TRUE(term.shows("Dateiauswahl"));
    term.send_key("Down");
    term.send_key("Down");
    term.send_key("Enter");
    ASSERT_TRUE(term.shows("[+/-]"));
  }

  // An income booked field by field: amount, account, day, text.
  static void book(Tmux& term, const std::string& amount, const std::string& text) {
    term.send_text("+");
    for (const std::string& field : {amount, std::string(), std::string("9"), text}) {
      if (!field.empty()) term.send_text(field);
      term.send_key("Enter");
    }
    ASSERT_TRUE(term.shows(text));
  }

  // Leaves the editor with the save of the proposed name, answering J when
  // the file exists.
  static void save_over_the_proposed_name(Tmux& term) {
    term.send_key("Escape");
    ASSERT_TRUE(term.shows("S = Speichern"));
    term.send_text("S");
    ASSERT_TRUE(term.shows("Dateiauswahl"));
    term.send_key("Enter");
    ASSERT_TRUE(term.shows("ist schon vorhanden."));
    term.send_text("J");
  }

  // The screen and what scrolled off it, wrapped lines joined: the program's
  // last line is written at the foot of the terminal.
  static std::string final_text(Tmux& term) {
    return term.tmux({"capture-pane", "-p", "-J", "-S", "-", "-t", "tb"});
  }

  // Ends the program with a signal; returns final_text.
  static std::string end_with(Tmux& term, const std::string& signal, const std::string& status) {
    const std::string pid = term.query("#{pane_pid}");
    EXPECT_EQ(std::system(("kill -" + signal + " " + pid).c_str()), 0);
    EXPECT_TRUE(term.wait_until_dead()) << term.capture();
    EXPECT_EQ(term.query("#{pane_dead_status}"), status);
    EXPECT_EQ(term.query("alternate #{alternate_on}"), "alternate 0");
    return final_text(term);
  }

  std::vector<std::string> names_here() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(cwd))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// With ulimit -f the kernel would end the program by SIGXFSZ in the middle
// of the save; instead the write fails like one on a full disk.
TEST_F(FileFaultsTest, ASavePastTheFileSizeLimitFailsLikeAFullDiskAndKeepsEverything) {
  const std::string month = muster_january(incomes(900));
  ASSERT_GT(month.size(), static_cast<size_t>(kSizeLimit));
  write_file(cwd + "/JAN91.TRM", month);
  auto term = start({"prlimit", "--fsize=" + std::to_string(kSizeLimit)});
  ASSERT_NO_FATAL_FAILURE(open_first_month(*term));
  ASSERT_NO_FATAL_FAILURE(book(*term, "300", "Zins"));
  ASSERT_NO_FATAL_FAILURE(save_over_the_proposed_name(*term));
  ASSERT_TRUE(term->shows(kFileError));
  EXPECT_EQ(read_file(cwd + "/JAN91.TRM"), month);
  EXPECT_EQ(names_here(), (std::vector<std::string>{"JAN91.TRM", "TARUM33.INF"}));
  term->send_key("Enter");  // the save dialog again
  ASSERT_TRUE(term->shows("Mit Esc zur Auswahl"));
  // Each Esc waits for its screen: one right behind another would be Alt-Esc.
  term->send_key("Escape");
  ASSERT_TRUE(term->shows("Abbruch mit Esc"));
  term->send_key("Escape");
  ASSERT_TRUE(term->shows("S = Speichern"));  // the month still there

  // The emergency save meets the same limit, and says so.
  const std::string screen = end_with(*term, "TERM", "143");
  EXPECT_NE(screen.find("tarumbello: Notsicherung des Monats nicht möglich (" + cwd +
                        ": Datei größer als erlaubt (Größenbeschränkung))"),
            std::string::npos)
      << screen;
  EXPECT_EQ(names_here(), (std::vector<std::string>{"JAN91.TRM", "TARUM33.INF"}));

  // A printout past the limit does not end the program either.
  term = start({"prlimit", "--fsize=" + std::to_string(kSizeLimit)});
  term->send_text("3");
  ASSERT_TRUE(term->shows("Dateiauswahl"));
  term->send_key("Down");
  term->send_key("Down");
  term->send_key("Enter");
  ASSERT_TRUE(term->wait_until([&] {
    const std::string s = term->capture();
    return s.find("4 = Ende") != std::string::npos || s.find(kFileError) != std::string::npos ||
           term->pane_dead();
  })) << term->capture();
  EXPECT_FALSE(term->pane_dead()) << term->capture();
  EXPECT_LE(std::filesystem::file_size(cwd + "/LPT1.PRN"), static_cast<uintmax_t>(kSizeLimit));
}

// A and B open the same month; A books and saves; B books and answers the
// overwrite question with J: B's save is refused, and B saves under another
// name. Both bookings are on disk.
TEST_F(FileFaultsTest, TwoInstancesOfOneMonthNeitherWipesTheOthersBookings) {
  write_file(cwd + "/JAN91.TRM", muster_january({{250, 0, 2, "Einlage"}}));
  auto a = start();
  auto b = start();
  ASSERT_NO_FATAL_FAILURE(open_first_month(*a));
  ASSERT_NO_FATAL_FAILURE(open_first_month(*b));
  ASSERT_NO_FATAL_FAILURE(book(*a, "300", "Von A"));
  ASSERT_NO_FATAL_FAILURE(save_over_the_proposed_name(*a));
  ASSERT_TRUE(a->shows("4 = Ende"));
  const std::string saved_by_a = muster_january({{250, 0, 2, "Einlage"}, {300, 0, 9, "Von A"}});
  EXPECT_EQ(read_file(cwd + "/JAN91.TRM"), saved_by_a);

  ASSERT_NO_FATAL_FAILURE(book(*b, "400", "Von B"));
  ASSERT_NO_FATAL_FAILURE(save_over_the_proposed_name(*b));
  ASSERT_TRUE(b->shows(kFileError));
  EXPECT_EQ(read_file(cwd + "/JAN91.TRM"), saved_by_a);
  b->send_key("Enter");
  ASSERT_TRUE(b->shows("Mit Esc zur Auswahl"));
  b->send_text("JANB.TRM");  // over the proposed JAN91.TRM
  b->send_key("Enter");
  ASSERT_TRUE(b->shows("4 = Ende"));
  EXPECT_EQ(read_file(cwd + "/JAN91.TRM"), saved_by_a);
  EXPECT_EQ(read_file(cwd + "/JANB.TRM"),
            muster_january({{250, 0, 2, "Einlage"}, {400, 0, 9, "Von B"}}));
}

// Ctrl-C with the save dialog showing drive D:: the month goes to the
// folder it was opened in, and the line after the program says where.
TEST_F(FileFaultsTest, CtrlCWithTheDialogOnAnotherDriveRescuesIntoTheMonthsFolder) {
  write_file(cwd + "/JAN91.TRM", muster_january({}));
  auto term = start();
  ASSERT_NO_FATAL_FAILURE(open_first_month(*term));
  ASSERT_NO_FATAL_FAILURE(book(*term, "300", "Zins"));
  term->send_key("Escape");
  ASSERT_TRUE(term->shows("S = Speichern"));
  term->send_text("S");
  ASSERT_TRUE(term->shows("Mit Esc zur Auswahl"));
  term->send_key("Escape");  // to the list; Enter on the drive entry, then D
  ASSERT_TRUE(term->shows("Abbruch mit Esc"));
  term->send_key("Enter");
  ASSERT_TRUE(term->shows("Laufwerk wechseln"));
  term->send_text("D");
  ASSERT_TRUE(term->shows("D:\\"));
  term->send_key("C-c");
  ASSERT_TRUE(term->wait_until_dead()) << term->capture();
  EXPECT_EQ(term->query("#{pane_dead_status}"), "130");
  const std::string screen = final_text(*term);
  EXPECT_NE(screen.find("tarumbello: Notsicherung des Monats in " + cwd + "/RETTUNG.TRM"),
            std::string::npos)
      << screen;
  EXPECT_EQ(read_file(cwd + "/RETTUNG.TRM"), muster_january({{300, 0, 9, "Zins"}}));
  EXPECT_FALSE(file_exists(home + "/RETTUNG.TRM"));
}

// KASSEBUC.LOG planted as a symbolic link to the user's .bashrc, and a
// booking text that a shell would run: the save fails with the file error
// message, the .bashrc stays as it was, and once the terminal is given back
// a line on standard error names the log and why.
TEST_F(FileFaultsTest, ALogPlantedAsALinkIsNeverWrittenThroughAndIsNamed) {
  write_file(cwd + "/JAN91.TRM", muster_january({{250, 0, 2, "Einlage"}}));
  write_file(home + "/.bashrc", "alias ll='ls -l'\n");
  ASSERT_EQ(symlink((home + "/.bashrc").c_str(), (cwd + "/KASSEBUC.LOG").c_str()), 0);
  auto term = start();
  ASSERT_NO_FATAL_FAILURE(open_first_month(*term));
  ASSERT_NO_FATAL_FAILURE(book(*term, "300", "$(touch PWNED)"));
  ASSERT_NO_FATAL_FAILURE(save_over_the_proposed_name(*term));
  ASSERT_TRUE(term->shows(kFileError));
  EXPECT_EQ(read_file(home + "/.bashrc"), "alias ll='ls -l'\n");
  EXPECT_EQ(read_file(cwd + "/JAN91.TRM"), muster_january({{250, 0, 2, "Einlage"}}));
  term->send_key("Enter");
  ASSERT_TRUE(term->shows("Mit Esc zur Auswahl"));
  term->send_key("Escape");
  ASSERT_TRUE(term->shows("Abbruch mit Esc"));
  term->send_key("Escape");
  ASSERT_TRUE(term->shows("S = Speichern"));
  const std::string screen = end_with(*term, "TERM", "143");
  EXPECT_NE(screen.find("tarumbello: Änderungsprotokoll " + cwd +
                        "/KASSEBUC.LOG: ist eine symbolische Verknüpfung, keine Datei (Monat "
                        "nicht gespeichert)"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("tarumbello: Notsicherung des Monats in " + cwd + "/RETTUNG.TRM"),
            std::string::npos)
      << screen;
  EXPECT_EQ(read_file(home + "/.bashrc"), "alias ll='ls -l'\n");
  EXPECT_FALSE(file_exists(cwd + "/PWNED"));
}

}  // namespace
}  // namespace tb::test
