// A month with the most bookings it can hold.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "scenario/month_files.h"

namespace tb::test {
namespace {

// Two Downs pass the drive and the parent entry at the top of the list; the bar then stands on
// VOLL.TRM, the only month there.
constexpr const char* kPickFirstFile = "{Down}{Down}{Enter}";
constexpr const char* kLeavePrompt = "Esc = Zurück zum buchen            S = Speichern";

// Hands back the same session so that run can be chained; both files must be on the drive before
// the run starts.
Session& with_month(Session& s, int bookings) {
  write_file(s.here("TARUM33.INF"), settings_file("C:\\KASSE\\"));
  write_file(s.here("VOLL.TRM"), month_file("Verein", 1, "Mai", "2026", 0, incomes(bookings)));
  return s;
}

TEST(FullMonthScenario, OpensOnBooking999InTheLastTableRow) {
  Session s;
  with_month(s, 999).run(std::string("2") + kPickFirstFile);
  // Row 11 holds booking 995 and row 14 booking 998; row 15 shows [+/-] in place of the number
  // 999.
  for (int r = 11; r <= 14; ++r)
    EXPECT_EQ(s.text(r, 2, 5), " " + std::to_string(995 + r - 11) + " ") << "row " << r;
  EXPECT_EQ(s.text(15, 2, 5), "[+/-]");
  EXPECT_EQ(s.text(15, 41, 10), "    999.00");
  EXPECT_EQ(s.text(14, 41, 10), "    998.00");
  EXPECT_EQ(s.text(6, 10, 4), "  36");
  EXPECT_EQ(s.prog.editor.current, 999);
  EXPECT_EQ(s.prog.editor.cursor_row, 15);
}

TEST(FullMonthScenario, LineDownOnBooking999StaysThere) {
  Session s;
  with_month(s, 999).run(std::string("2") + kPickFirstFile + "{Down}2{PgDn}");
  EXPECT_EQ(s.prog.editor.current, 999);
  EXPECT_EQ(s.text(15, 2, 5), "[+/-]");
  EXPECT_EQ(s.text(11, 2, 5), " 995 ");
}

TEST(FullMonthScenario, TheLeavePromptFollowsThe999thBooking) {
  Session s;
  with_month(s, 998).run(std::string("2") + kPickFirstFile);
  EXPECT_EQ(s.prog.editor.current, 999);
  EXPECT_EQ(s.prog.editor.cursor_row, 11);
  // Opening alone gives the base count, so the extra beep below belongs to the booking entered.
  int beeps = s.plat.beeps;

  Session t;
  with_month(t, 998).run(std::string("2") + kPickFirstFile +
                         "+100{Enter}{Enter}{Enter}Letzte{Enter}");
  EXPECT_EQ(booking_count(t.prog.month), 999);
  EXPECT_EQ(t.text(24, 17, 48), kLeavePrompt);
  EXPECT_EQ(t.plat.beeps, beeps + 1);
  EXPECT_EQ(t.text(11, 59, 6), "Letzte");
}

TEST(FullMonthScenario, EscFromThatPromptKeepsTheCursorOnBooking999) {
  Session s;
  // The last Esc answers the prompt and leads back to the bookings.
  with_month(s, 998).run(std::string("2") + kPickFirstFile +
                         "+100{Enter}{Enter}{Enter}Letzte{Enter}{Esc}");
  EXPECT_EQ(s.prog.editor.current, 999);
  EXPECT_EQ(s.text(11, 2, 5), "[+/-]");
  EXPECT_EQ(s.text(24, 28, 27), "Esc = Ende       F1 = Hilfe");
}

TEST(FullMonthScenario, SavingFromThatPromptWritesAll999Bookings) {
  Session s;
  // No Esc before the S: the prompt is already up after the 999th text.
  with_month(s, 998).run(std::string("2") + kPickFirstFile +
                         "+100{Enter}{Enter}{Enter}Letzte{Enter}SJUNI{Enter}");
  std::string saved = read_file(s.here("JUNI.TRM"));
  std::string expected = month_file("Verein", 1, "Mai", "2026", 0, incomes(998));
  // A month file has no trailer, so five more lines complete it. The balance is 998 * 100 + 100 =
  // 99900; the day, left empty, is taken from booking 998: 1 + 997 * 28 / 998 = 28.
  expected += number_line(100) + number_line(0) + number_line(99900) + number_line(28) +
              text_line("Letzte");
  EXPECT_EQ(saved, expected);
}

}  // namespace
}  // namespace tb::test
