// The real program in a real terminal ends with a fatal error: the message
// stays readable and the terminal is given back as it was found.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "harness.h"
#include "scenario/month_files.h"
#include "tmux.h"

namespace tb::test {
namespace {

// A printer destination that cannot be opened is the fatal error 24: "3" and
// a month picked end the program.
class TerminalFatalError : public ::testing::Test, public TerminalDirs {
 protected:
  std::unique_ptr<Tmux> term;

  void SetUp() override {
    write_file(cwd + "/TARUM33.INF", settings_file(""));
    write_file(cwd + "/MAI.TRM", month_file("Verein", 1, "Mai", "2026", 0, {{100, 0, 1, "A"}}));
    // Started from a shell that stays, as a user starts it: tmux blanks the
    // pane of a command that has ended, and with it what the program left.
    term = std::make_unique<Tmux>(
        std::vector<std::string>{"/bin/sh", "-c", "\"$0\"; echo status=$?; exec sleep 600",
                                 TARUMBELLO_BINARY},
        cwd, terminal_env(home, {"TARUMBELLO_PRINTER=" + cwd + "/no/such/dir/out.prn"}));
    ASSERT_TRUE(term->wait_for("4 = Ende")) << term->capture();
    ASSERT_EQ(term->query("#{alternate_on}"), "1");
    term->send_text("3");
    ASSERT_TRUE(term->wait_for("MAI.TRM")) << term->capture();
    term->send_key("Down");
    term->send_key("Down");
    term->send_key("Enter");
    ASSERT_TRUE(term->wait_for("status=1")) << term->capture();
  }
};

TEST_F(TerminalFatalError, SystemFehlerEndsTheProgramWithTheTerminalRestored) {
  // Out of the alternate screen, keypad back in normal mode. (tmux itself
  // keeps its cursor-key flag set in a pane whose command never touched it,
  // so that flag says nothing here.)
  EXPECT_EQ(term->query("alternate #{alternate_on} keypad #{keypad_flag}"), "alternate 0 keypad 0");
  EXPECT_NE(term->capture().find("System Fehler  24"), std::string::npos) << term->capture();
  EXPECT_FALSE(file_exists(cwd + "/LPT1.PRN"));
}

// The report left on the shell's screen is the message itself, not the whole
// screen row 24 with the selection background around it, and then its cause
// in words: the destination and the system's reason.
TEST_F(TerminalFatalError, TheReportOnTheShellScreenIsTheMessageAndItsCause) {
  EXPECT_EQ(term->row(1), "System Fehler  24") << term->capture();
  std::string after = term->capture();
  after = after.substr(after.find('\n') + 1);
  after = after.substr(0, after.find("status=1"));
  std::erase(after, '\n');  // the long line wraps in the 80 columns
  EXPECT_EQ(after, "Ursache: Drucker \"" + cwd +
                       "/no/such/dir/out.prn\" nicht zu öffnen: Datei oder Ordner nicht vorhanden")
      << term->capture();
}

}  // namespace
}  // namespace tb::test
