// The printout of the real program in a real terminal reaches the place the
// README names: LPT1.PRN in the start directory, or the file that
// TARUMBELLO_PRINTER names, each job appended whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "print/kiosk_example.h"
#include "scenario/month_files.h"
#include "tmux.h"

namespace tb::test {
namespace {

class TerminalPrintout : public ::testing::Test, public TerminalDirs {
 protected:
  std::unique_ptr<Tmux> term;

  TerminalPrintout() {
    write_file(cwd + "/TARUM33.INF", settings_file(""));  // printer type 1
    write_file(cwd + "/KIOSK.TRM", kiosk_file());
  }

  // Starts the program, prints KIOSK.TRM with "3" and waits until the file at
  // path holds want and the menu stands again; then ends it with "4".
  void print_kiosk(const std::vector<std::string>& extra_env, const std::string& path,
                   const std::string& want) {
    term = std::make_unique<Tmux>(std::vector<std::string>{TARUMBELLO_BINARY}, cwd,
                                  terminal_env(home, extra_env));
    ASSERT_TRUE(term->wait_for("4 = Ende")) << term->capture();
    term->send_text("3");
    ASSERT_TRUE(term->wait_for("   Tarumbello ausdrucken")) << term->capture();
    ASSERT_TRUE(term->wait_for("KIOSK.TRM")) << term->capture();
    term->send_key("Down");
    term->send_key("Down");
    term->send_key("Enter");
    // Restarted: the title's edge row instead of the selection background.
    ASSERT_TRUE(term->wait_until([&] {
      return read_file(path) == want && term->row(1).starts_with("■■■■") &&
             term->capture().find("4 = Ende") != std::string::npos;
    })) << term->capture();
    term->send_text("4");
    ASSERT_TRUE(term->wait_until_dead()) << term->capture();
    EXPECT_EQ(term->query("#{pane_dead_status}"), "0");
  }
};

TEST_F(TerminalPrintout, WithoutASettingTheJobIsAppendedToLpt1PrnInTheStartDirectory) {
  write_file(cwd + "/LPT1.PRN", "earlier job\x0c");
  ASSERT_NO_FATAL_FAILURE(print_kiosk({}, cwd + "/LPT1.PRN", "earlier job\x0c" + kiosk_job()));
}

TEST_F(TerminalPrintout, TarumbelloPrinterNamesTheFileTheJobIsAppendedTo) {
  const std::string out = tmp.path + "/drucker.prn";
  write_file(out, "earlier job\x0c");
  ASSERT_NO_FATAL_FAILURE(
      print_kiosk({"TARUMBELLO_PRINTER=" + out}, out, "earlier job\x0c" + kiosk_job()));
  EXPECT_FALSE(file_exists(cwd + "/LPT1.PRN"));
}

}  // namespace
}  // namespace tb::test
