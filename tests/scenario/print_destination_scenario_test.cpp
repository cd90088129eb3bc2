// Menu choice "3" from the start of the program to the restart, with the job
// going to a PDF, a folder of PDFs, or a destination that fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "harness.h"
#include "print/kiosk_example.h"
#include "process.h"
#include "scenario/month_files.h"

namespace tb {
namespace {

constexpr const char* kFileError = "Falscher Dateiname oder Laufwerksfehler weiter mit ENTER";

class PrintDestinationScenario : public ::testing::Test {
 protected:
  test::Session s;

  void SetUp() override {
    std::vector<test::Booking> bookings;
    for (const auto& b : test::kKioskBookings)
      bookings.push_back({b.amount, b.account, b.day, b.text});
    test::write_file(s.here("TARUM33.INF"), test::settings_file(""));
    test::write_file(s.here("KIOSK.TRM"),
                     test::month_file(test::kKioskFirm, test::kKioskStartPage, test::kKioskMonth,
                                      test::kKioskYear, test::kKioskOpening, bookings));
    s.plat.printer_start_dir = s.cwd;
    s.plat.pdf_renderer = TARUMBELLO_PDF_BINARY;
  }
  bool menu_shown() const { return test::menu_shown(s); }
};

// "3", then the drive entry and the parent entry stand before KIOSK.TRM.
constexpr const char* kPrintKiosk = "3{Down}{Down}{Enter}";

TEST_F(PrintDestinationScenario, APdfDestinationGetsThePrintoutAsAPdf) {
  s.plat.printer_destination = "Statement.pdf";
  s.run(kPrintKiosk);
  EXPECT_TRUE(menu_shown());
  const std::string pdf = s.here("Statement.pdf");
  EXPECT_EQ(test::pdf_info(pdf, "Pages"), "1");
  EXPECT_EQ(test::pdf_info(pdf, "Title"), "Kassenabrechnung März 1991, Kiosk am Markt");
  EXPECT_EQ(test::pdf_info(pdf, "Creator"), "tarumbello");
  const std::string text = test::pdf_text(pdf);
  for (const char* line :
       {"Name: Kiosk am Markt", "Anfangsbestand: 1234.56", "Büromaterial", "Endbestand: 1349.06"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_FALSE(test::file_exists(s.here("LPT1.PRN")));
}

TEST_F(PrintDestinationScenario, AFolderDestinationGetsANewPdfForEachPrintout) {
  const std::string archive = s.tmp.path + "/archiv";
  test::make_dirs(archive);
  s.plat.printer_destination = archive;
  s.run(std::string(kPrintKiosk) + kPrintKiosk);
  EXPECT_TRUE(menu_shown());
  EXPECT_EQ(test::pdf_info(archive + "/KIOSK.PDF", "Pages"), "1");
  EXPECT_EQ(test::pdf_info(archive + "/KIOSK-2.PDF", "Pages"), "1");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(archive), {}), 2);
}

// The PDF filter as the README shows it, in place of lp: the command has the
// job's title in its environment.
TEST_F(PrintDestinationScenario, ThePdfFilterAsAPrintCommand) {
  s.plat.printer_destination =
      "|'" + std::string(TARUMBELLO_BINARY) + "' --pdf > '" + s.here("filtered.pdf") + "'";
  s.run(kPrintKiosk);
  EXPECT_TRUE(menu_shown());
  EXPECT_EQ(test::pdf_info(s.here("filtered.pdf"), "Title"),
            "Kassenabrechnung März 1991, Kiosk am Markt");
  EXPECT_NE(test::pdf_text(s.here("filtered.pdf")).find("Endbestand: 1349.06"), std::string::npos);
}

// A job not delivered completely: the file error message before the restart,
// so the user knows that the paper did not come.
TEST_F(PrintDestinationScenario, AJobNotDeliveredCompletelyBringsTheFileErrorMessage) {
  const struct {
    const char* what;
    std::string destination;
  } cases[] = {
      {"disk full", "/dev/full"},
      {"a command that fails", "|cat > /dev/null; exit 3"},
      {"a command that reads nothing", "|exit 0"},
      {"a PDF that cannot be made", "broken.pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::Session run;
    test::write_file(run.here("TARUM33.INF"), test::settings_file(""));
    test::write_file(run.here("KIOSK.TRM"), test::read_file(s.here("KIOSK.TRM")));
    run.plat.printer_start_dir = run.cwd;
    run.plat.pdf_renderer = "/bin/false";
    run.plat.printer_destination = c.destination;
    bool message_came = false;
    run.plat.on_poll = [&] { message_came = message_came || run.text(23, 12, 56) == kFileError; };
    run.run(std::string(kPrintKiosk) + "{Enter}");
    EXPECT_TRUE(message_came);
    EXPECT_FALSE(run.ended);
    EXPECT_NE(run.row(15).find("1 = Neuen Monat anlegen"), std::string::npos);
    EXPECT_NE(run.text(23, 12, 56), kFileError);
  }
}

// The disk fills up while the PDF is written (here: a file size limit for
// the renderer, which ignores SIGXFSZ as the program does): the old PDF
// stays, nothing is left beside it, and the user is told.
TEST_F(PrintDestinationScenario, APdfThatCannotBeWrittenWholeKeepsTheOldOne) {
  const test::Finished old = test::run_process({TARUMBELLO_PDF_BINARY}, "old statement\r\n");
  ASSERT_EQ(old.status, 0) << old.err;
  test::write_file(s.here("Statement.pdf"), old.out);
  s.plat.printer_destination = "Statement.pdf";
  s.plat.pdf_renderer = s.tmp.path + "/limited-renderer";
  test::write_file(s.plat.pdf_renderer, "#!/bin/sh\ntrap '' XFSZ\nulimit -f 4\nexec '" +
                                            std::string(TARUMBELLO_PDF_BINARY) + "' \"$@\"\n");
  ::chmod(s.plat.pdf_renderer.c_str(), 0755);
  bool message_came = false;
  s.plat.on_poll = [&] { message_came = message_came || s.text(23, 12, 56) == kFileError; };
  s.run(std::string(kPrintKiosk) + "{Enter}");
  EXPECT_TRUE(message_came);
  EXPECT_FALSE(s.ended);
  EXPECT_TRUE(menu_shown());
  EXPECT_TRUE(test::read_file(s.here("Statement.pdf")) == old.out) << "the old PDF was replaced";
  EXPECT_EQ(test::names_in(s.cwd),
            (std::set<std::string>{"KIOSK.TRM", "Statement.pdf", "TARUM33.INF"}));
}

TEST_F(PrintDestinationScenario, AFifoThatNobodyReadsIsSystemError24WithItsCause) {
  ASSERT_EQ(::mkfifo(s.here("lpt1").c_str(), 0600), 0);
  s.plat.printer_destination = s.here("lpt1");
  s.plat.printer_timeout = std::chrono::milliseconds(200);
  s.run(kPrintKiosk);
  ASSERT_TRUE(s.ended);
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.text(24, 4, 18), "System Fehler  24 ");
  EXPECT_EQ(s.text(12, 26, 29), "Bitte warten es wird gedruckt");
  EXPECT_EQ(s.prog.fatal_cause, "Drucker \"" + s.here("lpt1") +
                                    "\" nimmt den Auftrag nicht an (keine Antwort in 200 ms)");
}

TEST_F(PrintDestinationScenario, AFatalErrorCarriesTheDestinationAndTheReason) {
  s.plat.printer_destination = s.cwd + "/no/such/dir/out.pdf";
  s.run(kPrintKiosk);
  ASSERT_TRUE(s.ended);
  EXPECT_EQ(s.text(24, 4, 18), "System Fehler  24 ");
  EXPECT_EQ(s.prog.fatal_cause, "PDF \"" + s.cwd +
                                    "/no/such/dir/out.pdf\" nicht anzulegen: Datei oder Ordner "
                                    "nicht vorhanden");
}

}  // namespace
}  // namespace tb
