/*
 * Runs restart_sequence on a Program changed by hand and checks the month, editor, key texts,
 * settings and window count that result. TARUM33.INF and STANDARD.FTS have to lie in the session's
 * start directory before the call, since the sequence reads them while it runs. Where the settings
 * file is missing, the answers to both questions must be queued as keys first.
 */
#include "shell/restart.h"

#include <gtest/gtest.h>

#include "harness.h"

namespace tb {
namespace {

// Each pass through the restart sequence starts the month afresh and reads
// the settings and the standard key texts again.
class Restart : public ::testing::Test {
 protected:
  test::Session s;
  Program& p = s.prog;

  // restart_sequence is called directly here, not through a program run, so the window state has
  // to be prepared first.
  Restart() { init_windows(p.windows); }
  void settings(std::string_view bytes) { test::write_file(s.here("TARUM33.INF"), bytes); }
  void keys(std::string_view bytes) { test::write_file(s.here("STANDARD.FTS"), bytes); }
};

TEST_F(Restart, ClearsTheMonthAndForgetsUnsavedKeyTexts) {
  // The empty first line is the data directory, which makes the sequence look for the key file in
  // the start directory.
  settings("\r\n 1 \r\n 1 \r\n");
  keys("eins\r\nzwei\r\n");
  p.month.firm = "Verein";
  p.month.start_page = 3;
  p.month.bookings.resize(2);
  p.month.bookings[0].amount = 100;
  p.month.opening_balance = 500;
  p.editor.current = 3;
  p.fkey_text[0] = "geaendert";
  p.fkey_text[5] = "neu";
  restart_sequence(p);
  EXPECT_EQ(p.month.firm, "");
  EXPECT_EQ(p.month.start_page, 0);
  EXPECT_EQ(booking_count(p.month), 0);
  EXPECT_TRUE(p.month.bookings.empty());
  EXPECT_EQ(p.month.opening_balance, 0);
  EXPECT_EQ(p.editor.current, 0);
  EXPECT_EQ(p.fkey_text[0], "eins");
  EXPECT_EQ(p.fkey_text[1], "zwei");
  // Lines the file does not hold keep what the texts held before.
  EXPECT_EQ(p.fkey_text[5], "neu");
  EXPECT_EQ(p.windows.count, 0);
}

TEST_F(Restart, WithoutAKeyFileAllNineTextsAreEmpty) {
  settings("\r\n 1 \r\n 1 \r\n");
  p.fkey_text.fill("alt");
  restart_sequence(p);
  for (const Bytes& t : p.fkey_text) EXPECT_EQ(t, "");
}

TEST_F(Restart, ReadsTheSettingsAgainAndKeepsWhatAShortFileLacks) {
  settings("C:\\DATEN\\\r\n 1 \r\n 2 \r\n");
  restart_sequence(p);
  EXPECT_EQ(p.pal.window_style, 2);
  p.data_dir = "C:\\ANDERS\\";  // changed in a dialog, never saved
  // This file stops after the colour mode, so the printer type 2 read at the first pass stays.
  settings("C:\\KASSE\\\r\n 0 \r\n");
  restart_sequence(p);
  EXPECT_EQ(p.data_dir, "C:\\KASSE\\");
  EXPECT_EQ(p.colour_mode, 0);
  EXPECT_EQ(p.printer_type, PrinterType::kDeskJet);
  EXPECT_EQ(p.pal.window_style, -2);
  EXPECT_EQ(p.pal.blue, 0);
}

TEST_F(Restart, WithoutASettingsFileTheDataDirectoryIsEmptyAndBothQuestionsCome) {
  p.data_dir = "C:\\DATEN\\";
  s.plat.type("n3");
  restart_sequence(p);
  EXPECT_EQ(s.plat.keys_taken, 2);
  EXPECT_EQ(p.data_dir, "");
  EXPECT_EQ(p.colour_mode, 0);
  EXPECT_EQ(p.printer_type, PrinterType::kOther);
  EXPECT_EQ(p.pal.window_style, -2);
  EXPECT_FALSE(test::file_exists(s.here("TARUM33.INF")));
}

}  // namespace
}  // namespace tb
