/*
 * Has write_settings produce TARUM33.INF in a Session's temporary folder, compares the bytes and
 * reads them back. The same Program supplies the values and receives them, so a round trip shows
 * only if its fields are changed in between. The tests call the functions directly and never start
 * the main program.
 */
#include "files/settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "filedialog/month_dialog.h"
#include "files/fileops.h"
#include "harness.h"

namespace tb {
namespace {

class SettingsFile : public ::testing::Test {
 protected:
  test::Session s;
  Program& p = s.prog;

  // The window stack is set up here because no test goes through run_program, and the error
  // message needs it.
  SettingsFile() { init_windows(p.windows); }
};

TEST_F(SettingsFile, WritesThreeLinesThatReadBack) {
  p.data_dir = "C:\\DATEN\\";
  p.colour_mode = 1;
  p.printer_type = PrinterType::kDeskJet;
  write_settings(p, p.pal, p, p);
  ASSERT_TRUE(close_all_files(p));
  EXPECT_EQ(test::read_file(s.here("TARUM33.INF")), "C:\\DATEN\\\r\n 1 \r\n 2 \r\n");

  // Wrong values in all three fields, so that the checks below can pass only if read_settings
  // replaced each one.
  p.data_dir = "X";
  p.colour_mode = 7;
  p.printer_type = static_cast<PrinterType>(7);
  EXPECT_TRUE(read_settings(p, p));
  EXPECT_EQ(p.data_dir, "C:\\DATEN\\");
  EXPECT_EQ(p.colour_mode, 1);
  EXPECT_EQ(p.printer_type, PrinterType::kDeskJet);
}

TEST_F(SettingsFile, AnEmptyDataDirectoryIsAnEmptyLine) {
  p.colour_mode = 0;
  p.printer_type = PrinterType::kOther;
  write_settings(p, p.pal, p, p);
  close_all_files(p);
  EXPECT_EQ(test::read_file(s.here("TARUM33.INF")), "\r\n 0 \r\n 3 \r\n");
}

TEST_F(SettingsFile, MissingFileEmptiesTheDataDirectoryOnly) {
  p.data_dir = "C:\\DATEN\\";
  p.colour_mode = 1;
  p.printer_type = PrinterType::kDeskJet;
  EXPECT_FALSE(read_settings(p, p));
  EXPECT_EQ(p.data_dir, "");
  EXPECT_EQ(p.colour_mode, 1);
  EXPECT_EQ(p.printer_type, PrinterType::kDeskJet);
  EXPECT_EQ(p.io_error, 1);
}

// The settings must reach the file: the error message comes again after
// every Enter until the file can be written.
TEST_F(SettingsFile, WritingRetriesAfterTheFileErrorMessage) {
  std::filesystem::create_directory(s.here("TARUM33.INF"));  // cannot be opened as a file
  p.colour_mode = 1;
  p.printer_type = PrinterType::kEpsonIbm;
  int polls = 0;
  std::string message;
  s.plat.on_poll = [&] {
    message = s.text(23, 1, 80);
    if (++polls == 3) std::filesystem::remove(s.here("TARUM33.INF"));
  };
  s.plat.type("x{Enter}{Enter}");
  write_settings(p, p.pal, p, p);
  ASSERT_TRUE(close_all_files(p));
  // The x is passed over, the first Enter meets the directory again, and the second finds it gone:
  // three keys.
  EXPECT_EQ(s.plat.keys_taken, 3);
  EXPECT_NE(message.find("Falscher Dateiname oder Laufwerksfehler weiter mit ENTER"),
            std::string::npos);
  EXPECT_EQ(test::read_file(s.here("TARUM33.INF")), "\r\n 1 \r\n 1 \r\n");
}

}  // namespace
}  // namespace tb
