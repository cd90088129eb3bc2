// The wait notice of a printout stands on the real terminal while a slow
// printer command takes the job, and the menu comes back once it is done.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "scenario/month_files.h"
#include "tmux.h"

namespace tb::test {
namespace {

TEST(PrintNoticeTerminal, TheNoticeStandsWhileTheCommandRuns) {
  TerminalDirs dirs;
  const std::string& cwd = dirs.cwd;
  const std::string& home = dirs.home;
  write_file(cwd + "/TARUM33.INF", settings_file(""));
  write_file(cwd + "/JAN91.TRM",
             month_file("Muster GmbH", 1, "Januar", "1991", 500, {{250, 0, 2, "Einlage"}}));
  // The command takes the job only once the test lets it.
  Tmux term({TARUMBELLO_BINARY}, cwd,
            terminal_env(home, {"TARUMBELLO_PRINTER=|while [ ! -e go ]; do sleep 0.05; done; "
                                "cat > job.prn"}));
  ASSERT_TRUE(print_first_month(term, "JAN91.TRM")) << term.capture();
  EXPECT_FALSE(file_exists(cwd + "/job.prn"));
  write_file(cwd + "/go", "");
  ASSERT_TRUE(term.wait_until([&] {
    std::string screen = term.capture();
    return screen.find("4 = Ende") != std::string::npos &&
           screen.find("Bitte warten") == std::string::npos;
  })) << term.capture();
  EXPECT_NE(read_file(cwd + "/job.prn").find("Einlage"), std::string::npos);
  term.send_text("4");
  ASSERT_TRUE(term.wait_until_dead()) << term.capture();
  EXPECT_EQ(term.query("#{pane_dead_status}"), "0");
}

}  // namespace
}  // namespace tb::test
