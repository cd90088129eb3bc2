// tarumbello ORDNER: the program works in the folder given, as if it had
// been started there: its settings, its month files.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "scenario/month_files.h"
#include "tmux.h"

namespace tb::test {
namespace {

TEST(FolderStartTerminal, TheGivenFolderIsTheStartFolder) {
  TerminalDirs dirs;
  const std::string book = dirs.tmp.path + "/Kassenbuch";
  make_dirs(book);
  write_file(book + "/TARUM33.INF", settings_file(""));
  write_file(book + "/JAN91.TRM",
             month_file("Muster GmbH", 1, "Januar", "1991", 500, {{250, 0, 2, "Einlage"}}));
  Tmux term({TARUMBELLO_BINARY, book}, dirs.cwd, terminal_env(dirs.home));
  // The settings were found there: no first-start questions.
  ASSERT_TRUE(term.wait_for("4 = Ende")) << term.capture();
  // The month dialog opens in that folder (its DOS short name) and lists its month.
  term.send_text("2");
  ASSERT_TRUE(term.wait_for("JAN91.TRM")) << term.capture();
  EXPECT_NE(term.capture().find("\\KASSEN~1\\"), std::string::npos) << term.capture();
  term.send_key("Escape");
  ASSERT_TRUE(term.wait_for("4 = Ende")) << term.capture();
  term.send_text("4");
  ASSERT_TRUE(term.wait_until_dead()) << term.capture();
  EXPECT_EQ(term.query("#{pane_dead_status}"), "0");
}

}  // namespace
}  // namespace tb::test
