// A saved month opened with "2", changed with Ins and Del in the booking
// editor and saved again: what reaches the month file.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "scenario/month_files.h"

namespace tb::test {
namespace {

constexpr const char* kOpenFirstFile = "2{Down}{Down}{Enter}";
constexpr const char* kSaveOverTheOpenedFile = "{Esc}S{Enter}j";

// +100.00, +50.00, -120.00 from an opening balance of 0: booking 2 cannot be
// deleted, booking 3's balance would become -20.00.
const std::vector<Booking> kThree = {
    {10000, 0, 1, "Verkauf"}, {5000, 0, 2, "Spende"}, {-12000, 4711, 3, "Miete"}};

class InsertDeleteAndSave : public ::testing::Test {
 protected:
  Session s;
  const std::string original = month_file("Verein", 2, "Mai", "2026", 0, kThree);
  void SetUp() override {
    write_file(s.here("TARUM33.INF"), settings_file("C:\\KASSE\\"));
    write_file(s.here("MAI.TRM"), original);
  }
  std::string saved() const { return read_file(s.here("MAI.TRM")); }
};

// The cursor starts on the empty line after booking 3; three Up reach
// booking 1. Ins makes room for a new booking 1 that takes a typed day.
TEST_F(InsertDeleteAndSave, InsertBeforeBookingOneIsSavedWithEveryBalanceRaised) {
  s.run(std::string(kOpenFirstFile) +
        "{Up}{Up}{Up}{Ins}+2500{Enter}{Enter}1{Enter}Wechselgeld{Enter}" + kSaveOverTheOpenedFile);
  EXPECT_TRUE(menu_shown(s));
  EXPECT_EQ(saved(), month_file("Verein", 2, "Mai", "2026", 0,
                                {{2500, 0, 1, "Wechselgeld"}, kThree[0], kThree[1], kThree[2]}));
}

TEST_F(InsertDeleteAndSave, AfterInsertOnlyPlusOrMinusIsTaken) {
  s.run(std::string(kOpenFirstFile) + "{Up}{Up}{Up}{Ins}{Down}{Del}{Esc}8");
  EXPECT_EQ(s.text(24, 33, 16), "Buchung einfügen");
  EXPECT_EQ(s.text(11, 2, 5), "[+/-]");
  EXPECT_EQ(s.text(11, 8, 10), std::string(10, ' '));
  EXPECT_EQ(s.text(12, 1, 79),
            "║   2 │    100.00 │           │        │    100.00 │  1 │ Verkauf             ║");
  EXPECT_EQ(booking_count(s.prog.month), 4);
  EXPECT_EQ(s.prog.editor.current, 1);
}

// A refused delete changes nothing; deleting the last booking afterwards
// shows that the save did write the month.
TEST_F(InsertDeleteAndSave, RefusedDeleteLeavesTheBookingForTheSave) {
  s.run(std::string(kOpenFirstFile) + "{Up}{Up}{Del}." + "{Down}{Del}" + kSaveOverTheOpenedFile);
  EXPECT_TRUE(menu_shown(s));
  EXPECT_EQ(saved(), month_file("Verein", 2, "Mai", "2026", 0, {kThree[0], kThree[1]}));
}

TEST_F(InsertDeleteAndSave, RefusedDeleteKeepsTheScreen) {
  s.run(std::string(kOpenFirstFile) + "{Up}{Up}{Del}.");
  EXPECT_EQ(s.text(11, 1, 79),
            "║[+/-]│     50.00 │           │        │    150.00 │  2 │ Spende              ║");
  EXPECT_EQ(s.text(12, 1, 79),
            "║   3 │           │    120.00 │   4711 │     30.00 │  3 │ Miete               ║");
  EXPECT_EQ(booking_count(s.prog.month), 3);
}

TEST_F(InsertDeleteAndSave, DeleteOfTheFirstBookingRecomputesTheRest) {
  // Del on the empty line does nothing; the last booking goes without a test;
  // then booking 1 goes and booking 2's balance becomes 50.00.
  s.run(std::string(kOpenFirstFile) + "{Del}{Up}{Del}{Up}{Up}{Del}" + kSaveOverTheOpenedFile);
  EXPECT_TRUE(menu_shown(s));
  EXPECT_EQ(saved(), month_file("Verein", 2, "Mai", "2026", 0, {kThree[1]}));
}

}  // namespace
}  // namespace tb::test
