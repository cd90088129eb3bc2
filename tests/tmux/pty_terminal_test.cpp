// The real program on a pseudo-terminal that the test drives byte by byte: a
// typed character whose bytes come in separate reads, pasted symbols that are
// control codes in code page 437, a terminal too small at start asked for the
// full size, and terminals that cannot show the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"
#include "pty.h"
#include "scenario/month_files.h"
#include "tmux.h"

namespace tb::test {
namespace {

using namespace std::chrono_literals;

const std::string kUnusable = "Terminal kann nicht benutzt werden (TERM prüfen)";
const std::string kLeaveAlternateScreen = "\x1b[?1049l";

// Output with Esc shown as "ESC", for a failure message.
std::string visible(const std::string& bytes) {
  std::string out;
  for (char c : bytes) out += c == '\x1b' ? std::string("ESC") : std::string(1, c);
  return out;
}

// Moves i past the digits that stand there; false when there are none.
bool skip_number(const std::string& text, size_t& i) {
  size_t from = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  return i > from;
}

// The window-size requests in the output, in order: ESC [ 8 ; rows ; columns t
// (ESC [ 8 ; 5 H is a cursor movement, no request).
std::vector<std::string> size_requests(const std::string& out) {
  std::vector<std::string> found;
  const std::string start = "\x1b[8;";
  for (size_t at = out.find(start); at != std::string::npos; at = out.find(start, at + 1)) {
    size_t i = at + start.size();
    if (skip_number(out, i) && i < out.size() && out[i] == ';' && skip_number(out, ++i) &&
        i < out.size() && out[i] == 't')
      found.push_back(visible(out.substr(at, i + 1 - at)));
  }
  return found;
}

// The month the header tests type, once its firm name is in: page 1, March
// 2026, nothing in the cash box, one income, saved as MAERZ.TRM.
const std::string kAfterTheFirmName =
    "\r1\r3\r2026\r0\r"
    "+1000\r\r1\rBr\xc3\xb6tchen\r"
    "\x1bsMAERZ\r";
const std::string kSavedMonth =
    month_file("Bäckerei Größ", 1, "März", "2026", 0, {{1000, 0, 1, "Brötchen"}});

class PtyTerminalTest : public testing::Test, public TerminalDirs {
 protected:
  std::unique_ptr<Pty> term;

  // With settings in the start directory the menu comes first and months are
  // saved there.
  void start(int width = 80, int height = 25, const std::string& term_name = "xterm-256color") {
    write_file(cwd + "/TARUM33.INF", settings_file(""));
    std::vector<std::string> env = terminal_env(home);
    for (auto& e : env)
      if (e.starts_with("TERM=")) e = "TERM=" + term_name;
    term =
        std::make_unique<Pty>(std::vector<std::string>{TARUMBELLO_BINARY}, cwd, env, width, height);
  }

  // Each piece one read of the program: the next goes only after the program
  // has taken the one before, and 50 ms later, as over a slow line.
  void send_apart(const std::vector<std::string>& pieces) {
    for (const auto& p : pieces) {
      term->send(p);
      ASSERT_TRUE(term->wait_until_read()) << "not read: " << p;
      std::this_thread::sleep_for(50ms);
    }
  }

  void expect_saved_month_then_end() {
    std::string month = cwd + "/MAERZ.TRM";
    ASSERT_TRUE(term->wait_until([&] { return file_exists(month); })) << "no month saved; output:\n"
                                                                      << visible(term->output());
    EXPECT_EQ(to_utf8(read_file(month)), to_utf8(kSavedMonth));
    term->send("4");
    EXPECT_EQ(term->wait_for_exit(), 0);
  }

  void expect_output(const std::string& text) {
    ASSERT_TRUE(term->wait_for(text)) << "waiting for \"" << visible(text) << "\"; output:\n"
                                      << visible(term->output());
  }
};

TEST_F(PtyTerminalTest, UmlautsWhoseBytesComeInSeparateReadsAreTyped) {
  start();
  term->send("1N");  // new month, no previous month: the firm name field
  // "Bäckerei Größ", each umlaut split between its two bytes, three of them
  // back to back at the end.
  ASSERT_NO_FATAL_FAILURE(
      send_apart({"B\xc3", "\xa4", "ckerei Gr\xc3", "\xb6", "\xc3", "\x9f", kAfterTheFirmName}));
  ASSERT_NO_FATAL_FAILURE(expect_saved_month_then_end());
}

TEST_F(PtyTerminalTest, PastedSymbolsOfControlCodesAreDroppedAndTheRealKeysStillEdit) {
  start();
  term->send("1N");
  // A typed x taken back with the real Backspace key; then a paste of the
  // arrow, the inverse circle and the note, which are Esc, Backspace and
  // Enter in code page 437, in the middle of the name.
  term->send("Bx\x7f");
  term->send("\xe2\x86\x90\xe2\x97\x98\xe2\x99\xaa");
  term->send(
      "\xc3\xa4"
      "ckerei Gr\xc3\xb6\xc3\x9f" +
      kAfterTheFirmName);
  ASSERT_NO_FATAL_FAILURE(expect_saved_month_then_end());
}

TEST_F(PtyTerminalTest, TooSmallTerminalIsAskedForTheFullSizeAndGetsItsOwnBackAtExit) {
  const struct {
    int width, height;
    const char* request;    // in the dimensions that are short
    const char* give_back;  // the size it had
    bool by_signal;         // ended by SIGTERM instead of "4 = Ende"
  } cases[] = {{80, 24, "\x1b[8;25;80t", "\x1b[8;24;80t", false},
               {100, 20, "\x1b[8;25;100t", "\x1b[8;20;100t", false},
               {60, 30, "\x1b[8;30;80t", "\x1b[8;30;60t", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    start(c.width, c.height);
    ASSERT_NO_FATAL_FAILURE(expect_output(c.request));
    // A terminal that honours the request: the window grows, the screen comes.
    term->resize(std::max(c.width, 80), std::max(c.height, 25));
    ASSERT_NO_FATAL_FAILURE(expect_output("Ende"));
    if (c.by_signal) {
      term->signal(SIGTERM);
      ASSERT_EQ(term->wait_for_exit(), 128 + SIGTERM);
    } else {
      term->send("4");
      ASSERT_EQ(term->wait_for_exit(), 0);
    }
    // The request first, the old size last, after the terminal is given back.
    const std::string& out = term->output();
    EXPECT_EQ(size_requests(out),
              (std::vector<std::string>{visible(c.request), visible(c.give_back)}));
    std::string give_back = c.give_back;
    ASSERT_TRUE(out.ends_with(give_back)) << visible(out.substr(out.size() - 100));
    size_t restored = out.rfind(kLeaveAlternateScreen);
    ASSERT_NE(restored, std::string::npos);
    EXPECT_LT(restored, out.size() - give_back.size());
    term.reset();
  }
}

// The user made the window larger than asked, or the terminal ignored the
// request: the size the user has is the user's.
TEST_F(PtyTerminalTest, ASizeTheProgramDidNotBringAboutIsLeftAloneAtExit) {
  start(80, 24);
  ASSERT_NO_FATAL_FAILURE(expect_output("\x1b[8;25;80t"));
  ASSERT_NO_FATAL_FAILURE(expect_output("(jetzt 80 x 24)"));
  term->resize(90, 30);
  ASSERT_NO_FATAL_FAILURE(expect_output("Ende"));
  term->send("4");
  ASSERT_EQ(term->wait_for_exit(), 0);
  EXPECT_EQ(size_requests(term->output()), std::vector<std::string>{"ESC[8;25;80t"});
}

TEST_F(PtyTerminalTest, LargeEnoughTerminalIsNeverAskedToChangeItsSize) {
  const struct { int width, height; } cases[] = {{80, 25}, {120, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    start(c.width, c.height);
    ASSERT_NO_FATAL_FAILURE(expect_output("Ende"));
    term->send("4");
    ASSERT_EQ(term->wait_for_exit(), 0);
    EXPECT_EQ(size_requests(term->output()), std::vector<std::string>{});
    term.reset();
  }
}

// A terminal that cannot place the cursor gets what an unknown one gets: the
// reason on the terminal and status 1.
TEST_F(PtyTerminalTest, TerminalsThatCannotShowTheScreenAreRefusedAlike) {
  for (const char* name : {"tarumbello-no-such-terminal", "dumb"}) {
    SCOPED_TRACE(name);
    start(80, 25, name);
    EXPECT_EQ(term->wait_for_exit(), 1);
    EXPECT_NE(term->output().find("tarumbello: " + kUnusable + "\r\n"), std::string::npos)
        << visible(term->output());
    term.reset();
  }
}

}  // namespace
}  // namespace tb::test
