// A month typed in a real terminal with umlauts in the firm name and in a
// booking text reaches its month file as code page 437 bytes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "harness.h"
#include "tmux.h"

namespace tb::test {
namespace {

// Types one month into the real program under tmux, from the menu through the header fields and a
// single income to the save dialog, then compares the saved file byte for byte. Each wait for
// screen text keeps the next keys from arriving before their dialog is open.
TEST(TerminalMonth, UmlautsTypedInTheTerminalAreSavedAsCodePage437) {
  TerminalDirs dirs;
  const std::string& cwd = dirs.cwd;
  const std::string& home = dirs.home;
  // With settings present the menu comes first, without the first-start questions.
  write_file(cwd + "/TARUM33.INF", "\r\n 1 \r\n 1 \r\n");
  Tmux term({TARUMBELLO_BINARY}, cwd, terminal_env(home));

  ASSERT_TRUE(term.shows("1 = Neuen Monat anlegen"));
  term.send_text("1");
  ASSERT_TRUE(term.shows("[J/N]"));
  term.send_text("n");
  ASSERT_TRUE(term.shows("Kassenabrechnung für :"));
  term.send_text("Bäckerei Müller");
  term.send_key("Enter");
  term.send_text("1");
  term.send_key("Enter");
  term.send_text("3");
  term.send_key("Enter");
  term.send_text("2026");
  term.send_key("Enter");
  term.send_text("10000");
  term.send_key("Enter");
  ASSERT_TRUE(term.shows("[+/-]"));
  term.send_text("+1250");
  term.send_key("Enter");
  // This Enter leaves the second amount field empty; it is saved as 0.
  term.send_key("Enter");
  term.send_text("5");
  term.send_key("Enter");
  term.send_text("Brötchen für Büro");
  term.send_key("Enter");
  // The new balance, 10000 + 1250 = 11250, shows that the booking was taken.
  ASSERT_TRUE(term.shows("112.50"));
  term.send_key("Escape");
  ASSERT_TRUE(term.shows("S = Speichern"));
  term.send_text("S");
  ASSERT_TRUE(term.shows(" Dateiauswahl "));
  term.send_text("MAERZ");
  term.send_key("Enter");
  ASSERT_TRUE(term.shows("1 = Neuen Monat anlegen"));

  // The literal is split after \x84 because the c of "ckerei" would otherwise be read as another
  // hex digit.
  EXPECT_EQ(read_file(cwd + "/MAERZ.TRM"),
            "B\x84"
            "ckerei M\x81ller\r\n 1 \r\nM\x84rz\r\n2026\r\n 10000 \r\n"
            " 1250 \r\n 0 \r\n 11250 \r\n 5 \r\nBr\x94tchen f\x81r B\x81ro\r\n");
  term.send_text("4");
  ASSERT_TRUE(term.wait_until_dead()) << term.capture();
  EXPECT_EQ(term.query("#{pane_dead_status}"), "0");
}

}  // namespace
}  // namespace tb::test
