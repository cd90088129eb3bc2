// Menu choice "3" from the start of the program to the restart, with the job
// delivered to a real printer destination.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "print/kiosk_example.h"
#include "scenario/month_files.h"

namespace tb {
namespace {

class PrintScenario : public ::testing::Test {
 protected:
  test::Session s;

  void SetUp() override {
    test::write_file(s.here("TARUM33.INF"), test::settings_file(""));
    test::write_file(s.here("KIOSK.TRM"), test::kiosk_file());
    s.plat.printer_start_dir = s.cwd;
  }
};

// "3", then the drive entry and the parent entry stand before KIOSK.TRM.
constexpr const char* kPrintKiosk = "3{Down}{Down}{Enter}";

TEST_F(PrintScenario, JobIsAppendedToLpt1AndTheMenuComesBack) {
  s.plat.printer_destination = "";
  test::write_file(s.here("LPT1.PRN"), "earlier job");
  s.run(kPrintKiosk);
  EXPECT_EQ(test::read_file(s.here("LPT1.PRN")), "earlier job" + test::kiosk_job());
  // Restarted: the title banner and the main menu stand again.
  EXPECT_NE(s.row(15).find("1 = Neuen Monat anlegen"), std::string::npos);
  EXPECT_NE(s.row(1).find("■■■■"), std::string::npos);
  EXPECT_EQ(booking_count(s.prog.month), 0);
}

TEST_F(PrintScenario, SelectionBackgroundShowsThePrintTitle) {
  s.run("3");
  EXPECT_EQ(s.text(1, 1, 26), "   Tarumbello ausdrucken  ");
  EXPECT_EQ(s.attr(1, 1), 15 + 16 * 4);
}

TEST_F(PrintScenario, CancelledSelectionPrintsNothingAndTheMenuComesBack) {
  s.plat.printer_destination = "";
  s.run("3{Esc}");
  EXPECT_FALSE(test::file_exists(s.here("LPT1.PRN")));
  EXPECT_NE(s.row(15).find("1 = Neuen Monat anlegen"), std::string::npos);
  EXPECT_NE(s.row(1).find("■■■■"), std::string::npos);
  EXPECT_FALSE(s.ended);
}

TEST_F(PrintScenario, CommandDestinationGetsTheWholeJob) {
  s.plat.printer_destination = "|cat > '" + s.cwd + "/piped.out'";
  s.run(kPrintKiosk);
  EXPECT_EQ(test::read_file(s.here("piped.out")), test::kiosk_job());
  EXPECT_FALSE(test::file_exists(s.here("LPT1.PRN")));
}

TEST_F(PrintScenario, FailingCommandIsNotFatal) {
  s.plat.printer_destination = "|cat >/dev/null; exit 3";
  s.run(std::string(kPrintKiosk) + "{Enter}");  // Enter to the file error message
  EXPECT_FALSE(s.ended);
  EXPECT_NE(s.row(15).find("1 = Neuen Monat anlegen"), std::string::npos);
}

TEST_F(PrintScenario, UnopenableDestinationIsSystemError24) {
  s.plat.printer_destination = s.cwd + "/no/such/dir/printer";
  s.run(kPrintKiosk);
  ASSERT_TRUE(s.ended);
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.text(24, 4, 18), "System Fehler  24 ");
}

}  // namespace
}  // namespace tb
