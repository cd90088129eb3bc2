#include "print/print_workflow.h"

#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "platform/error.h"
#include "platform/sha256.h"
#include "print/kiosk_example.h"
#include "state/palette.h"

namespace tb {
namespace {

constexpr uint8_t kWhiteOnRed = 15 + 16 * 4;
constexpr uint8_t kYellowOnBlack = 14;

class PrintWorkflowTest : public ::testing::Test {
 protected:
  test::Session s;
  Program& p = s.prog;

  void SetUp() override {
    p.pal = make_palette(1);
    p.printer_type = PrinterType::kEpsonIbm;
    test::write_file(s.here("KIOSK.TRM"), test::kiosk_file());
  }

  // Runs the workflow on the keys; false when the keys ran out inside it.
  bool run(std::string_view script) {
    s.plat.type(script);
    try {
      print_workflow(p);
      return true;
    } catch (const ScriptEnd&) {
      return false;
    }
  }
};

// The drive entry and the parent directory stand before the first file.
constexpr const char* kPickKiosk = "{Down}{Down}{Enter}";

TEST_F(PrintWorkflowTest, PrintsTheChosenMonthFileAsOneJob) {
  // Whatever is in memory is not what gets printed.
  p.month.firm = cp("Anderer Verein");
  ASSERT_TRUE(run(kPickKiosk));
  ASSERT_EQ(s.plat.jobs.size(), 1u);
  EXPECT_EQ(s.plat.jobs[0], test::kiosk_job());
  EXPECT_EQ(p.io_error, 0);
  EXPECT_EQ(p.windows.count, 0);  // the waiting window is closed again
  EXPECT_EQ(s.row(1), "   Tarumbello ausdrucken" + std::string(56, ' '));
  EXPECT_EQ(s.attr(1, 1), kWhiteOnRed);
  EXPECT_EQ(s.attr(1, 80), kWhiteOnRed);
  EXPECT_EQ(s.attr(25, 40), kWhiteOnRed);
}

// A PDF made of the job is named after the month file and titled with the
// month, the year and the firm of the file (not of the month in memory).
TEST_F(PrintWorkflowTest, TheJobIsNamedAfterTheMonthFileAndTitledWithItsMonth) {
  p.month.firm = cp("Anderer Verein");
  ASSERT_TRUE(run(kPickKiosk));
  ASSERT_EQ(s.plat.handed.size(), 1u);
  EXPECT_EQ(s.plat.handed[0].name, "KIOSK");
  EXPECT_EQ(s.plat.handed[0].title, "Kassenabrechnung März 1991, Kiosk am Markt");
  EXPECT_EQ(s.plat.handed[0].bytes, test::kiosk_job());
  // What it was printed from, as a PDF's subject names it: no change log
  // beside the file, so no chain value.
  EXPECT_EQ(s.plat.handed[0].source,
            "Quelle: KIOSK.TRM, SHA-256 " + hex(sha256(test::kiosk_file())));
  // With a log, its last chain value too.
  test::write_file(s.here("KASSEBUC.LOG"), "alt\nzeile; Kette " + std::string(64, 'a') + "\n");
  ASSERT_TRUE(run(kPickKiosk));
  ASSERT_EQ(s.plat.handed.size(), 2u);
  EXPECT_EQ(s.plat.handed[1].source, "Quelle: KIOSK.TRM, SHA-256 " +
                                         hex(sha256(test::kiosk_file())) + ", Kette " +
                                         std::string(64, 'a'));
}

TEST_F(PrintWorkflowTest, PrinterTypeOfTheSettingsChoosesTheControlCodes) {
  p.printer_type = PrinterType::kOther;
  ASSERT_TRUE(run(kPickKiosk));
  ASSERT_EQ(s.plat.jobs.size(), 1u);
  const Bytes& job = s.plat.jobs[0];
  EXPECT_EQ(job.find('\x0e'), Bytes::npos);
  EXPECT_NE(job.find("K a s s e n"), Bytes::npos);
  EXPECT_EQ(job.substr(job.size() - 4), "=\x0c\x1b@");
}

TEST_F(PrintWorkflowTest, CancelledSelectionPrintsNothing) {
  ASSERT_TRUE(run("{Esc}"));
  EXPECT_TRUE(s.plat.jobs.empty());
  EXPECT_EQ(p.windows.count, 0);
  EXPECT_EQ(s.text(1, 1, 24), "   Tarumbello ausdrucken");
}

// Not fatal: the flag, and the file error message once the waiting window is
// closed, so the user knows that the paper did not come.
TEST_F(PrintWorkflowTest, FailedWriteRaisesTheFlagAndShowsTheFileErrorMessage) {
  s.plat.print_result = kDeviceIoError;
  EXPECT_FALSE(run(kPickKiosk));  // the keys end where the message waits for Enter
  EXPECT_EQ(p.io_error, 1);
  EXPECT_EQ(p.windows.count, 1);
  EXPECT_EQ(s.text(23, 12, 56), "Falscher Dateiname oder Laufwerksfehler weiter mit ENTER");
  EXPECT_EQ(s.text(12, 26, 29), "┼┼┼┼┼┼┼┼┼┼┼┼┼┼┼┼┼┼┼┼┼┼┼┼┼┼┼┼┼");
}

TEST_F(PrintWorkflowTest, PrinterThatDoesNotAnswerIsFatalUnderTheWaitingWindow) {
  s.plat.print_result = kDeviceTimeout;
  s.plat.type(kPickKiosk);
  try {
    print_workflow(p);
    FAIL() << "no error";
  } catch (const SystemError& e) {
    EXPECT_EQ(e.number, kDeviceTimeout);
  }
  // Window at row 10, column 15, 50 wide: its line 2 is row 12, the text
  // centred on columns 15 to 64.
  EXPECT_EQ(s.text(12, 26, 29), "Bitte warten es wird gedruckt");
  EXPECT_EQ(s.attr(12, 26), kYellowOnBlack);
  EXPECT_EQ(s.attr(12, 54), kYellowOnBlack);
  EXPECT_EQ(s.text(12, 25, 1), " ");
  EXPECT_EQ(s.text(12, 55, 1), " ");
  // Frame style 3 from row 10 to row 14.
  EXPECT_EQ(s.ch(10, 40), 223);  // "▀"
  EXPECT_EQ(s.ch(14, 40), 220);  // "▄"
}

}  // namespace
}  // namespace tb
