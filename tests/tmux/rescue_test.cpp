// The real program in a real terminal, ended by a signal while bookings are
// typed: the month is found in RETTUNG.TRM, the terminal is given back, the
// exit status is 128 + signal.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "scenario/month_files.h"
#include "tmux.h"

namespace tb::test {
namespace {

class RescueTerminalTest : public testing::Test, public TerminalDirs {
 protected:
  std::unique_ptr<Tmux> term;

  RescueTerminalTest() {
    // Settings with an empty data directory: month files in the start directory.
    write_file(cwd + "/TARUM33.INF", settings_file(""));
  }

  void start() {
    term = std::make_unique<Tmux>(std::vector<std::string>{TARUMBELLO_BINARY}, cwd,
                                  terminal_env(home));
  }

  // Sends the fields of a line, each ended by Enter.
  void type_fields(const std::vector<std::string>& fields) {
    for (const auto& f : fields) {
      if (!f.empty()) term->send_text(f);
      term->send_key("Enter");
    }
  }
};

TEST_F(RescueTerminalTest, HangupOrTerminateWhileBookingsAreTypedLeavesThemInRettungTrm) {
  const struct {
    const char* signal;
    const char* status;
  } cases[] = {{"HUP", "129"}, {"TERM", "143"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    std::remove((cwd + "/RETTUNG.TRM").c_str());
    start();
    ASSERT_TRUE(term->shows("4 = Ende"));
    term->send_text("1");
    ASSERT_TRUE(term->shows("Vormonats laden."));
    term->send_text("N");
    ASSERT_TRUE(term->shows("Kassenabrechnung für :"));
    type_fields({"Muster GmbH", "1", "1", "1991", "500"});
    term->send_text("+");
    type_fields({"250", "", "2", "Einlage"});
    term->send_text("-");
    type_fields({"199", "47", "5", "Porto, Briefmarken"});
    // Both bookings taken: the command marker stands in the row below them.
    ASSERT_TRUE(term->wait_until([&] {
      return term->row(12).find("Porto, Briefmarken") != std::string::npos &&
             term->row(13).find("[+/-]") != std::string::npos;
    })) << term->capture();

    std::string pid = term->query("#{pane_pid}");
    ASSERT_EQ(std::system(("kill -" + std::string(c.signal) + " " + pid).c_str()), 0);
    ASSERT_TRUE(term->wait_until_dead()) << term->capture();
    EXPECT_EQ(term->query("#{pane_dead_status}"), c.status);
    EXPECT_EQ(term->query("alternate #{alternate_on} keypad #{keypad_flag} cursor keys "
                          "#{keypad_cursor_flag}"),
              "alternate 0 keypad 0 cursor keys 0");
    EXPECT_EQ(read_file(cwd + "/RETTUNG.TRM"),
              month_file("Muster GmbH", 1, "Januar", "1991", 500,
                         {{250, 0, 2, "Einlage"}, {-199, 47, 5, "Porto, Briefmarken"}}));
    term.reset();
  }
}

}  // namespace
}  // namespace tb::test
