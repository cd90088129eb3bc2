// The wait notice of a printout stands on the real terminal while a slow
// printer command takes the job, and the menu comes back once it is done.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "process.h"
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

// A print command that fails during the run: the screen says only that the
// paper did not come, as it always did; once the terminal is given back, at
// the end by "4" as at the end by Ctrl-C, standard error says which printout
// failed and what the command said.
TEST(PrintNoticeTerminal, AFailedCommandsWordsComeAfterTheScreen) {
  const struct {
    const char* key;
    const char* status;
  } endings[] = {{"4", "0"}, {"C-c", "130"}};
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.key);
    TerminalDirs dirs;
    const std::string& cwd = dirs.cwd;
    write_file(cwd + "/TARUM33.INF", settings_file(""));
    write_file(cwd + "/JAN91.TRM",
               month_file("Muster GmbH", 1, "Januar", "1991", 500, {{250, 0, 2, "Einlage"}}));
    make_dirs(dirs.tmp.path + "/bin");
    write_file(dirs.tmp.path + "/bin/lp",
               "#!/bin/sh\ncat > lp.pdf\necho 'lp: The printer or class does not exist.' >&2\n"
               "exit 1\n");
    ASSERT_EQ(::chmod((dirs.tmp.path + "/bin/lp").c_str(), 0755), 0);
    const std::string line = "tarumbello --pdf | lp -d Nirgendwo -t \"$TARUMBELLO_TITLE\"";
    Tmux term({TARUMBELLO_BINARY}, cwd,
              terminal_env(dirs.home, {"PATH=" + dirs.tmp.path + "/bin:/usr/bin:/bin",
                                       "TARUMBELLO_PRINTER=|" + line}));
    // The wait notice may be gone before a look at the screen sees it: the
    // command fails at once.
    (void)print_first_month(term, "JAN91.TRM");
    ASSERT_TRUE(term.shows("Falscher Dateiname oder Laufwerksfehler weiter mit ENTER"));
    EXPECT_EQ(term.capture().find("lp:"), std::string::npos) << term.capture();
    term.send_key("Enter");
    ASSERT_TRUE(term.shows("4 = Ende"));
    if (std::string(ending.key) == "4")
      term.send_text("4");
    else
      term.send_key(ending.key);
    ASSERT_TRUE(term.wait_until_dead()) << term.capture();
    EXPECT_EQ(term.query("#{pane_dead_status}"), ending.status);
    const std::string after = term.tmux({"capture-pane", "-p", "-J", "-S", "-", "-t", "tb"});
    EXPECT_NE(after.find("tarumbello: \"JAN91.TRM\" nicht gedruckt (Fehler 57): Druckbefehl \"" +
                         line + "\" (Status 1)\nlp: The printer or class does not exist.\n"),
              std::string::npos)
        << after;
    // The PDF the program made reached lp.
    EXPECT_EQ(pdf_info(cwd + "/lp.pdf", "Title"), "Kassenabrechnung Januar 1991, Muster GmbH");
  }
}

}  // namespace
}  // namespace tb::test
