// The real program on a pseudo-terminal that the test drives byte by byte: a
// typed character whose bytes come in separate reads, pasted symbols that are
// control codes in code page 437.
#include <gtest/gtest.h>

#include <chrono>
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

// Output with Esc shown as "ESC", for a failure message.
std::string visible(const std::string& bytes) {
  std::string out;
  for (char c : bytes) out += c == '\x1b' ? std::string("ESC") : std::string(1, c);
  return out;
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

}  // namespace
}  // namespace tb::test
