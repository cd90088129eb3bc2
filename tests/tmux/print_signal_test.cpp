// A print command that never ends does not hold the program: Ctrl-C, kill
// and a closed terminal end it while it prints, with the terminal restored,
// and the print command ends with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "process.h"
#include "scenario/month_files.h"
#include "tmux.h"

namespace tb::test {
namespace {

TEST(PrintSignalTerminal, ASignalEndsTheProgramAndThePrintCommandWhileItPrints) {
  const struct {
    const char* how;
    const char* status;  // 128 + signal
  } cases[] = {{"C-c", "130"}, {"TERM", "143"}, {"HUP", "129"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    TerminalDirs dirs;
    write_file(dirs.cwd + "/TARUM33.INF", settings_file(""));
    write_file(dirs.cwd + "/JAN91.TRM",
               month_file("Muster GmbH", 1, "Januar", "1991", 500, {{250, 0, 2, "Einlage"}}));
    Tmux term({TARUMBELLO_BINARY}, dirs.cwd,
              terminal_env(dirs.home, {"TARUMBELLO_PRINTER=|echo $$ > pid; exec sleep 100000"}));
    ASSERT_TRUE(print_first_month(term, "JAN91.TRM")) << term.capture();
    ASSERT_TRUE(wait_for_file(dirs.cwd + "/pid"));
    std::string command;
    ASSERT_TRUE(term.wait_until([&] {
      command = read_file(dirs.cwd + "/pid");
      return command.find('\n') != std::string::npos;
    }));

    const std::string how = c.how;
    if (how.starts_with("C-"))
      term.send_key(how);
    else
      ASSERT_EQ(std::system(("kill -" + how + " " + term.query("#{pane_pid}")).c_str()), 0);
    ASSERT_TRUE(term.wait_until_dead()) << term.capture();
    EXPECT_EQ(term.query("#{pane_dead_status}"), c.status);
    EXPECT_EQ(term.query("alternate #{alternate_on} keypad #{keypad_flag}"),
              "alternate 0 keypad 0");
    EXPECT_TRUE(process_gone(std::stoi(command)));
  }
}

}  // namespace
}  // namespace tb::test
