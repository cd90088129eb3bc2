// A cash book begun from nothing: first start, a new month typed on the
// booking screen, two bookings, saved; then the next month carried over.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "scenario/month_files.h"

namespace tb::test {
namespace {

// First start: colour screen, Epson printer.
constexpr const char* kFirstStart = "J1";
constexpr const char* kPickFirstFile = "{Down}{Down}{Enter}";

// The worked example month: Muster GmbH, Januar 1991 from page 1, 5.00 in the
// cash box, an income of 2.50 on the 2nd and an expense of 1.99 on the 5th.
constexpr const char* kTypedMonth =
    "1N"
    "Muster GmbH{Enter}1{Enter}1{Enter}1991{Enter}500{Enter}"
    "+250{Enter}{Enter}2{Enter}Einlage{Enter}"
    "-199{Enter}47{Enter}5{Enter}Porto, Briefmarken{Enter}";

const std::string kWorkedExample =
    "Muster GmbH\r\n 1 \r\nJanuar\r\n1991\r\n 500 \r\n"
    " 250 \r\n 0 \r\n 750 \r\n 2 \r\nEinlage\r\n"
    "-199 \r\n 47 \r\n 551 \r\n 5 \r\nPorto, Briefmarken\r\n";

TEST(NewMonthScenario, MonthTypedFromScratchIsSavedByteForByte) {
  Session s;
  s.run(std::string(kFirstStart) + kTypedMonth + "{Esc}SJAN91{Enter}");
  EXPECT_EQ(read_file(s.here("JAN91.TRM")), kWorkedExample);
  EXPECT_EQ(read_file(s.here("TARUM33.INF")), settings_file("C:\\KASSE\\"));
  EXPECT_FALSE(s.ended);
  EXPECT_TRUE(menu_shown(s));
}

TEST(NewMonthScenario, BookingScreenShowsTheTypedMonthBeforeSaving) {
  Session s;
  s.run(std::string(kFirstStart) + kTypedMonth);
  EXPECT_EQ(s.text(4, 4, 34), "Kassenabrechnung für : Muster GmbH");
  EXPECT_EQ(s.text(6, 4, 68),
            "Seite:   1  Monat: Januar     Jahr: 1991  Anfangsbestand:       5.00");
  EXPECT_EQ(s.text(11, 1, 79),
            "║   1 │      2.50 │           │        │      7.50 │  2 │ Einlage             ║");
  EXPECT_EQ(s.text(12, 1, 79),
            "║   2 │           │      1.99 │     47 │      5.51 │  5 │ Porto, Briefmarken  ║");
  EXPECT_EQ(s.text(13, 2, 5), "[+/-]");
  EXPECT_FALSE(file_exists(s.here("JAN91.TRM")));
}

TEST(NewMonthScenario, UmlautsReachTheFileAsCodePage437) {
  Session s;
  s.run(std::string(kFirstStart) +
        "1NBäckerei Größ{Enter}1{Enter}3{Enter}2026{Enter}0{Enter}"
        "+1000{Enter}{Enter}1{Enter}Brötchen für Büro{Enter}{Esc}sMAERZ{Enter}");
  EXPECT_EQ(read_file(s.here("MAERZ.TRM")),
            "B\x84"
            "ckerei Gr\x94\xE1\r\n 1 \r\nM\x84rz\r\n2026\r\n 0 \r\n"
            " 1000 \r\n 0 \r\n 1000 \r\n 1 \r\nBr\x94tchen f\x81r B\x81ro\r\n");
}

TEST(NewMonthScenario, SavedMonthCarriesOverToTheNextMonthAndIsSavedAgain) {
  Session s;
  // Save the example, then "1", "J" and pick it as the previous month.
  s.run(std::string(kFirstStart) + kTypedMonth + "{Esc}SJAN91{Enter}" + "1J" + kPickFirstFile +
        "+1000{Enter}{Enter}3{Enter}Zins{Enter}{Esc}SFEB91{Enter}");
  EXPECT_EQ(read_file(s.here("JAN91.TRM")), kWorkedExample);
  EXPECT_EQ(read_file(s.here("FEB91.TRM")),
            "Muster GmbH\r\n 2 \r\nFebruar\r\n1991\r\n 551 \r\n"
            " 1000 \r\n 0 \r\n 1551 \r\n 3 \r\nZins\r\n");
  EXPECT_TRUE(menu_shown(s));
}

TEST(NewMonthScenario, CancellingTheMonthSelectionGoesBackToTheMenu) {
  for (const char* keys : {"1J{Esc}", "2{Esc}"}) {
    Session s;
    write_file(s.here("TARUM33.INF"), settings_file("C:\\KASSE\\"));
    write_file(s.here("JAN91.TRM"), kWorkedExample);
    s.run(keys);
    EXPECT_TRUE(menu_shown(s)) << keys;
    EXPECT_EQ(s.prog.month.firm, "") << keys;
  }
}

TEST(NewMonthScenario, WithoutSettingsTheQuestionsComeBackAfterACancel) {
  Session s;
  s.run("J11J{Esc}");
  // The adapter test again: the bars and its window title.
  EXPECT_NE(s.row(6).find(" Bildschirmadaptertest "), std::string::npos);
}

}  // namespace
}  // namespace tb::test
