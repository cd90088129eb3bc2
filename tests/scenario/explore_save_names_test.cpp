// Save names a shop owner types without thinking of DOS: a month name of nine
// letters. DOS cuts a name part longer than eight characters instead of
// refusing it, so the month is saved under the first eight letters and the
// file error message does not come up.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"

namespace tb::test {
namespace {

// First start (colour, Epson), a new month typed: Kiosk, page 1, September
// 2026, 1.00 in the cash box, no bookings; then the leave prompt and "S".
constexpr const char* kTypedMonthToSave =
    "J11N"
    "Kiosk{Enter}1{Enter}9{Enter}2026{Enter}100{Enter}"
    "{Esc}S";

const std::string kSavedMonth = "Kiosk\r\n 1 \r\nSeptember\r\n2026\r\n 100 \r\n";

bool file_error_shown(const Session& s) {
  return s.text(23, 12, 56) == "Falscher Dateiname oder Laufwerksfehler weiter mit ENTER";
}

TEST(ExploreSaveNames, NineLetterNameIsCutToEightLikeDos) {
  Session s;
  s.run(std::string(kTypedMonthToSave) + "september{Enter}");
  EXPECT_FALSE(file_error_shown(s));
  EXPECT_TRUE(menu_shown(s));
  EXPECT_EQ(read_file(s.here("SEPTEMBE.TRM")), kSavedMonth);
}

TEST(ExploreSaveNames, LongKeyFileNameIsCutToEightLikeDos) {
  Session s;
  // In the text field of a first booking: F10, "2" (save), a ten-letter name.
  s.run(
      "J11NKiosk{Enter}1{Enter}9{Enter}2026{Enter}100{Enter}"
      "+100{Enter}{Enter}1{Enter}{F10}2kioskkasse{Enter}");
  EXPECT_FALSE(file_error_shown(s));
  // Nine empty texts: nine CR LF pairs.
  std::string nine_empty_texts;
  for (int n = 0; n < 9; ++n) nine_empty_texts += "\r\n";
  EXPECT_EQ(read_file(s.here("KIOSKKAS.FTS")), nine_empty_texts);
}

}  // namespace
}  // namespace tb::test
