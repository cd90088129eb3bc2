// The real program in a real terminal: key decoding, colours, UTF-8 output,
// the too-small notice, and the terminal given back on every way out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "tmux.h"

namespace tb::test {
namespace {

const std::string kAdapterTitle = " Bildschirmadaptertest ";
const std::string kPrinterTitle = " Druckereinstellung ";
const std::string kMenuFirst = "1 = Neuen Monat anlegen";
const std::string kMenuLast = "4 = Ende";
const std::string kTooSmall = "Bitte das Terminal auf mindestens 80 x 25 vergrößern";

class TerminalTest : public testing::Test, public TerminalDirs {
 protected:
  std::unique_ptr<Tmux> term;

  void start(const std::vector<std::string>& command = {TARUMBELLO_BINARY}, int width = 80,
             int height = 25) {
    term = std::make_unique<Tmux>(command, cwd, terminal_env(home), width, height);
  }

  // First start in an empty directory: both questions, then the menu.
  void answer_questions_up_to_the_menu() {
    ASSERT_TRUE(term->shows(kAdapterTitle));
    term->send_text("j");
    ASSERT_TRUE(term->shows(kPrinterTitle));
    term->send_text("1");
    ASSERT_TRUE(term->shows(kMenuFirst));
    ASSERT_TRUE(term->shows(kMenuLast));
  }

  // The program has ended with status and left the terminal as it found it:
  // out of the alternate screen, keypad and cursor keys back in normal mode.
  void expect_ended_with(const std::string& status) {
    ASSERT_TRUE(term->wait_until_dead()) << term->capture();
    EXPECT_EQ(term->query("#{pane_dead_status}"), status);
    expect_terminal_restored();
  }

  void expect_terminal_restored() { EXPECT_EQ(modes(), "alternate 0 keypad 0 cursor keys 0"); }

  std::string modes() {
    return term->query(
        "alternate #{alternate_on} keypad #{keypad_flag} cursor keys #{keypad_cursor_flag}");
  }
};

TEST_F(TerminalTest, FirstStartAsksBothQuestionsShowsTheMenuAndEnds) {
  start();
  ASSERT_TRUE(term->shows(kAdapterTitle));
  EXPECT_EQ(term->query("#{alternate_on}"), "1");
  // Code page 437 arrives as UTF-8: full blocks, half blocks of the frame,
  // the shadow's shade, umlauts.
  std::string screen = term->capture();
  EXPECT_NE(screen.find("████████"), std::string::npos) << screen;
  EXPECT_NE(screen.find("▀▀▀▀" + kAdapterTitle + "▀▀▀▀"), std::string::npos) << screen;
  EXPECT_NE(screen.find("▄▄▄ J / N ▄▄▄"), std::string::npos) << screen;
  EXPECT_NE(screen.find("█▒▒█"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Dann drücken Sie die J-Taste für ja."), std::string::npos) << screen;

  // DOS colours become their ANSI numbers: the bars 10 to 15 (light green,
  // light cyan, light red, light magenta, yellow, white) are ANSI 10, 14, 9,
  // 13, 11, 15; the window is white on blue (DOS 1, ANSI 4).
  const struct {
    int row;
    const char* sgr;
  } bars[] = {{1, "\x1b[92m"},  {5, "\x1b[96m"},  {9, "\x1b[91m"},
              {13, "\x1b[95m"}, {17, "\x1b[93m"}, {21, "\x1b[97m"}};
  for (const auto& bar : bars)
    EXPECT_NE(term->row(bar.row, true).find(bar.sgr), std::string::npos) << "row " << bar.row;
  EXPECT_NE(term->row(8, true).find("\x1b[44m"), std::string::npos) << term->row(8, true);

  term->send_text("j");
  ASSERT_TRUE(term->shows(kPrinterTitle));
  EXPECT_NE(term->row(8, true).find("\x1b[41m"), std::string::npos)  // white on red (DOS 4)
      << term->row(8, true);
  term->send_text("1");
  ASSERT_TRUE(term->shows(kMenuFirst));
  ASSERT_TRUE(term->shows(kMenuLast));
  EXPECT_NE(term->capture().find("██████┐"), std::string::npos) << term->capture();  // banner

  term->send_text("4");
  ASSERT_NO_FATAL_FAILURE(expect_ended_with("0"));
  EXPECT_FALSE(file_exists(cwd + "/TARUM33.INF"));
}

TEST_F(TerminalTest, KeypadDigitInApplicationModeChoosesFromTheMenu) {
  start();
  ASSERT_NO_FATAL_FAILURE(answer_questions_up_to_the_menu());
  ASSERT_EQ(term->query("#{keypad_flag}"), "1");  // so tmux sends ESC O t for keypad 4
  term->send_key("KP4");
  ASSERT_NO_FATAL_FAILURE(expect_ended_with("0"));
}

// While the terminal is too small, the notice (with the current size) stands
// in place of the screen and typed keys are dropped. The notice is redrawn only
// after all waiting input has been read, so once it shows a new size the key
// sent before that resize has been taken.
TEST_F(TerminalTest, TooSmallTerminalShowsTheNoticeAndDropsKeys) {
  start();
  ASSERT_NO_FATAL_FAILURE(answer_questions_up_to_the_menu());
  std::string menu = term->capture();

  term->resize(60, 20);
  ASSERT_TRUE(term->shows(kTooSmall));
  ASSERT_TRUE(term->shows("(jetzt 60 x 20)"));
  term->send_text("4");
  term->resize(70, 22);
  ASSERT_TRUE(term->shows("(jetzt 70 x 22)"));
  EXPECT_FALSE(term->pane_dead());

  term->resize(80, 25);
  ASSERT_TRUE(term->shows(kMenuLast));
  ASSERT_FALSE(term->pane_dead());
  EXPECT_EQ(term->capture(), menu);  // repainted in full

  term->send_text("4");
  ASSERT_NO_FATAL_FAILURE(expect_ended_with("0"));
}

TEST_F(TerminalTest, StartInATooSmallTerminalWaitsUntilItIsLargeEnough) {
  start({TARUMBELLO_BINARY}, 79, 25);
  ASSERT_TRUE(term->shows(kTooSmall));
  ASSERT_TRUE(term->shows("(jetzt 79 x 25)"));
  term->send_text("j");  // dropped: the adapter question must still be open afterwards
  term->resize(80, 24);
  ASSERT_TRUE(term->shows("(jetzt 80 x 24)"));

  term->resize(100, 30);  // larger: the screen stands at the top left
  ASSERT_TRUE(term->shows(kAdapterTitle));
  EXPECT_EQ(term->capture().find(kPrinterTitle), std::string::npos);
  std::string bar;
  for (int c = 0; c < 80; ++c) bar += "█";
  EXPECT_EQ(term->row(1), bar);  // columns 81 to 100 stay blank
  EXPECT_EQ(term->row(26), "");
  term->send_text("j");
  ASSERT_TRUE(term->shows(kPrinterTitle));
}

// tmux, like many terminals, keeps its size when the program asks for 80 x 25:
// the notice stays and says how to get there.
TEST_F(TerminalTest, TooSmallNoticeSaysHowToGetThereWhereTheTerminalKeepsItsSize) {
  start({TARUMBELLO_BINARY}, 80, 24);
  ASSERT_TRUE(term->shows("(jetzt 80 x 24)"));
  EXPECT_EQ(term->row(1), kTooSmall);
  EXPECT_EQ(term->row(2), "Fenster vergrößern oder Schrift verkleinern");
  EXPECT_EQ(term->query("#{pane_width} x #{pane_height}"), "80 x 24");
  term->resize(80, 25);
  ASSERT_TRUE(term->shows(kAdapterTitle));
}

TEST_F(TerminalTest, SignalsEndTheProgramWithTheTerminalRestored) {
  const struct {
    const char* how;
    const char* status;  // 128 + signal
  } cases[] = {{"C-c", "130"}, {"TERM", "143"}, {"HUP", "129"}, {"C-\\", "131"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    start();
    ASSERT_NO_FATAL_FAILURE(answer_questions_up_to_the_menu());
    std::string how = c.how;
    if (how.starts_with("C-")) {
      term->send_key(how);
    } else {
      std::string pid = term->query("#{pane_pid}");
      ASSERT_EQ(std::system(("kill -" + how + " " + pid).c_str()), 0);
    }
    ASSERT_NO_FATAL_FAILURE(expect_ended_with(c.status));
    term.reset();
  }
}

// Ctrl-Z gives the terminal back to the shell; fg brings the screen back as it
// was and the keys work as before.
TEST_F(TerminalTest, SuspendAndResumeFromAShell) {
  if (std::system("command -v bash >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash";
  start({"/usr/bin/env", "PS1=shell> ", "bash", "--norc", "--noprofile", "-i"});
  ASSERT_TRUE(term->shows("shell>"));
  std::string shell_modes = modes();  // the shell's line editor sets some of its own
  term->send_text(TARUMBELLO_BINARY);
  term->send_key("Enter");
  ASSERT_TRUE(term->shows(kAdapterTitle));
  std::string question = term->capture();

  term->send_key("C-z");
  ASSERT_TRUE(term->shows("Stopped"));
  EXPECT_EQ(modes(), shell_modes);

  term->send_text("fg");
  term->send_key("Enter");
  ASSERT_TRUE(term->wait_until([&] { return term->capture() == question; })) << term->capture();
  EXPECT_EQ(term->query("#{alternate_on}"), "1");
  term->send_text("j");
  ASSERT_TRUE(term->shows(kPrinterTitle));
  term->send_text("1");
  ASSERT_TRUE(term->shows(kMenuLast));
  term->send_text("4");
  ASSERT_TRUE(term->wait_until([&] { return term->query("#{alternate_on}") == "0"; }));
  term->send_text("echo status=$?");
  term->send_key("Enter");
  ASSERT_TRUE(term->shows("status=0"));
  EXPECT_EQ(modes(), shell_modes);
}

}  // namespace
}  // namespace tb::test
