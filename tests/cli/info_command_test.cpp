// --info: where the program works, in a folder without settings as on the
// first start, and in one whose TARUM33.INF names another data directory.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "harness.h"
#include "process.h"

namespace tb::test {
namespace {

class InfoCommand : public ::testing::Test {
 protected:
  TempDir tmp;
  std::string cwd = tmp.path + "/kasse";
  std::string home = tmp.path + "/home";

  void SetUp() override {
    make_dirs(cwd);
    make_dirs(home);
  }
  // The lines of --info, started in cwd or in dir, after the version line,
  // which is checked here for its beginning.
  std::vector<std::string> info(const std::vector<std::string>& args,
                                const std::string& printer = "", const std::string& dir = "") {
    std::vector<std::string> argv = {TARUMBELLO_BINARY, "--info"};
    argv.insert(argv.end(), args.begin(), args.end());
    Finished f = run_process(argv, "", dir.empty() ? cwd : dir,
                             {"HOME=" + home, "TARUMBELLO_PRINTER=" + printer});
    EXPECT_EQ(f.status, 0) << f.err;
    EXPECT_EQ(f.err, "");
    std::vector<std::string> lines;
    for (size_t at = 0; at < f.out.size();) {
      const size_t end = f.out.find('\n', at);
      lines.push_back(f.out.substr(at, end - at));
      at = end == std::string::npos ? f.out.size() : end + 1;
    }
    EXPECT_FALSE(lines.empty());
    if (!lines.empty()) {
      EXPECT_TRUE(lines[0].starts_with("Version: tarumbello 3.3, Build 3.3.0")) << lines[0];
      lines.erase(lines.begin());
    }
    return lines;
  }
};

TEST_F(InfoCommand, AFolderWithoutSettingsIsTheDataDirectoryAndTheStartAsks) {
  const std::vector<std::string> expected = {
      "Startordner: " + cwd,
      "Datenverzeichnis: " + cwd +
          " (der Startordner; noch keine TARUM33.INF: der Start fragt nach Bildschirm und "
          "Drucker, bis ein Monat gespeichert ist)",
      "Druckertyp: noch nicht gewählt (der Start fragt danach; --print nimmt 1)",
      "Ausdrucke: angehängt an " + cwd + "/LPT1.PRN (TARUMBELLO_PRINTER ist nicht gesetzt)",
      "Änderungsprotokoll: " + cwd + "/KASSEBUC.LOG (noch keins)",
      "make run: im Ordner " + home + "/Kassenbuch (make run KASSE=ORDNER in einem anderen)",
  };
  EXPECT_EQ(info({}), expected);
  // Asked from elsewhere about that folder, it says the same; nothing is
  // written there.
  EXPECT_EQ(info({cwd}, "", home), expected);
  EXPECT_EQ(names_in(cwd), std::set<std::string>{});
}

// D: is the home folder, so a data directory there has a DOS name the test
// knows.
TEST_F(InfoCommand, TheSettingsNameTheDataDirectoryThePrinterTypeAndTheLog) {
  make_dirs(home + "/Daten");
  write_file(home + "/Daten/KASSEBUC.LOG", "");
  write_file(cwd + "/TARUM33.INF", "D:\\DATEN\\\r\n 1 \r\n 2 \r\n");
  const std::vector<std::string> lines = info({}, "|tarumbello --pdf | lp -d Kasse");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], "Datenverzeichnis: " + home + "/Daten (D:\\DATEN\\, aus TARUM33.INF)");
  EXPECT_EQ(lines[2], "Druckertyp: 2 = HP DeskJet (aus TARUM33.INF)");
  EXPECT_EQ(
      lines[3],
      "Ausdrucke: an den Druckbefehl \"tarumbello --pdf | lp -d Kasse\" (TARUMBELLO_PRINTER)");
  EXPECT_EQ(lines[4], "Änderungsprotokoll: " + home + "/Daten/KASSEBUC.LOG");

  // A data directory that is gone, and a printer type the selection never gives.
  write_file(cwd + "/TARUM33.INF", "D:\\FEHLT\\\r\n 1 \r\n 0 \r\n");
  const std::vector<std::string> gone = info({});
  ASSERT_EQ(gone.size(), 6u);
  EXPECT_EQ(gone[1], "Datenverzeichnis: D:\\FEHLT\\ (aus TARUM33.INF; nicht vorhanden)");
  EXPECT_EQ(gone[2], "Druckertyp: 0 (aus TARUM33.INF; keiner der Typen 1 bis 3)");
  EXPECT_EQ(gone[4], "Änderungsprotokoll: D:\\FEHLT\\KASSEBUC.LOG (nicht vorhanden)");

  // An empty data directory is the start folder.
  write_file(cwd + "/TARUM33.INF", "\r\n 1 \r\n 3 \r\n");
  const std::vector<std::string> here = info({});
  ASSERT_EQ(here.size(), 6u);
  EXPECT_EQ(here[1], "Datenverzeichnis: " + cwd + " (der Startordner, aus TARUM33.INF)");
  EXPECT_EQ(here[2], "Druckertyp: 3 = anderer Drucker (aus TARUM33.INF)");
}

// Where a printout goes now, by the rules of TARUMBELLO_PRINTER.
TEST_F(InfoCommand, ThePrintoutLineFollowsTheDestinationRules) {
  make_dirs(cwd + "/Archiv");
  const struct {
    std::string setting;
    std::string line;
  } cases[] = {
      {"drucker.prn", "Ausdrucke: angehängt an " + cwd + "/drucker.prn (TARUMBELLO_PRINTER)"},
      {"Mai.PDF", "Ausdrucke: als PDF-Datei " + cwd + "/Mai.PDF (TARUMBELLO_PRINTER)"},
      {"Archiv", "Ausdrucke: als neue PDF-Datei im Ordner " + cwd + "/Archiv (TARUMBELLO_PRINTER)"},
      {"|lp", "Ausdrucke: an den Druckbefehl \"lp\" (TARUMBELLO_PRINTER)"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = info({}, c.setting);
    ASSERT_EQ(lines.size(), 6u) << c.setting;
    EXPECT_EQ(lines[3], c.line);
  }
}

}  // namespace
}  // namespace tb::test
