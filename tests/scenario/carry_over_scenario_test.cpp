// Taking over the closing values of a saved month as the start of the next.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "scenario/month_files.h"

namespace tb::test {
namespace {

// Typed after 1J to carry a month over, or after 2 to open one. The folder holds a single month
// file at that moment, so the first file is the one meant.
constexpr const char* kPickFirstFile = "{Down}{Down}{Enter}";

class CarryOverScenario : public ::testing::Test {
 protected:
  Session s;
  void SetUp() override {
    write_file(s.here("TARUM33.INF"), settings_file("C:\\KASSE\\"));
    write_file(s.here("DEZ91.TRM"), december);
  }
  // Amounts are in hundredths: 500 + 250 - 199 = 551, the 5.51 that January must open with. SetUp
  // can use this member although it is declared later, as it runs after construction.
  const std::string december =
      month_file("Muster GmbH", 7, "Dezember", "1991", 500,
                 {{250, 0, 2, "Einlage"}, {-199, 47, 5, "Porto, Briefmarken"}});
};

TEST_F(CarryOverScenario, DecemberBecomesJanuaryOfTheNextYearOnPageOne) {
  s.run(std::string("1J") + kPickFirstFile);
  EXPECT_EQ(s.text(4, 27, 11), "Muster GmbH");
  // December is the special case: the year goes up and the page starts again at 1, although the
  // file began at page 7.
  EXPECT_EQ(s.text(6, 4, 68),
            "Seite:   1  Monat: Januar     Jahr: 1992  Anfangsbestand:       5.51");
  EXPECT_EQ(s.text(11, 2, 5), "[+/-]");
  EXPECT_EQ(s.text(24, 28, 27), "Esc = Ende       F1 = Hilfe");
  // No entry stands below the first row, so December's bookings have not come along.
  for (int r = 12; r <= 15; ++r) EXPECT_EQ(s.text(r, 2, 5), "     ") << r;
}

TEST_F(CarryOverScenario, JanuaryIsSavedWithTheCarriedHeader) {
  // The dialog proposes DEZ91.TRM; typing over its first five characters.
  s.run(std::string("1J") + kPickFirstFile +
        "+1000{Enter}{Enter}3{Enter}Zins{Enter}{Esc}SJAN92{Enter}");
  // The third figure of the booking is the running balance: 551 + 1000 = 1551.
  EXPECT_EQ(read_file(s.here("JAN92.TRM")),
            "Muster GmbH\r\n 1 \r\nJanuar\r\n1992\r\n 551 \r\n"
            " 1000 \r\n 0 \r\n 1551 \r\n 3 \r\nZins\r\n");
  EXPECT_EQ(read_file(s.here("DEZ91.TRM")), december);
}

// The new page is the old start plus the pages used, 28 bookings to a page: from 3, 29 bookings
// use two pages and give 5. June to July keeps counting, unlike December to January.
TEST(CarryOverPages, NextStartPageFollowsTheBookingsOfThePreviousMonth) {
  // 28 bookings fill page 3 exactly; the 29th begins page 4.
  struct Case {
    int bookings;
    const char* page;
  } cases[] = {{0, "   3"}, {28, "   4"}, {29, "   5"}, {56, "   5"}, {57, "   6"}};
  for (const auto& c : cases) {
    Session s;
    write_file(s.here("TARUM33.INF"), settings_file("C:\\KASSE\\"));
    write_file(s.here("JUNI.TRM"), month_file("Verein", 3, "Juni", "2026", 0, incomes(c.bookings)));
    s.run(std::string("1J") + kPickFirstFile);
    EXPECT_EQ(s.text(6, 4, 10), std::string("Seite:") + c.page) << c.bookings << " bookings";
    EXPECT_EQ(s.text(6, 23, 4), "Juli");
    // The file opens at 0, so this is the sum of its bookings: 28 of them give 2800.
    EXPECT_EQ(s.prog.month.opening_balance, 100 * c.bookings);
  }
}

// Opening differs from carrying over at the full page: 28 bookings still show page 3 here, where
// the next month would start on 4.
TEST(CarryOverPages, OpenedMonthShowsThePageOfItsLastBooking) {
  struct Case {
    int bookings;
    const char* page;
  } cases[] = {{0, "   3"}, {28, "   3"}, {29, "   4"}};
  for (const auto& c : cases) {
    Session s;
    write_file(s.here("TARUM33.INF"), settings_file("C:\\KASSE\\"));
    write_file(s.here("JUNI.TRM"), month_file("Verein", 3, "Juni", "2026", 0, incomes(c.bookings)));
    s.run(std::string("2") + kPickFirstFile);
    EXPECT_EQ(s.text(6, 4, 10), std::string("Seite:") + c.page) << c.bookings << " bookings";
    // Positions count from 1, and the editor stands on the free one after the last booking.
    EXPECT_EQ(s.prog.editor.current, c.bookings + 1);
  }
}

}  // namespace
}  // namespace tb::test
