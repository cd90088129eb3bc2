// The key help window and the leave prompt with its save loop.
#include <fstream>

#include "booking_fixture.h"

namespace tb::test {
namespace {

// Plays scripted keys into the booking editor and, after each group of keys, compares the
// simulated screen, the beep count and the month with what the help window and the leave prompt
// should have left. The steps of a test share one running editor, so each check builds on the
// state left by the steps before it. Texts are compared cell by cell, so the 12 blanks inside this
// 48-character prompt matter as much as its words.
constexpr const char* kLeavePrompt = "Esc = Zurück zum buchen            S = Speichern";
constexpr const char* kCommandStatus = "Esc = Ende       F1 = Hilfe";

struct HelpText {
  int line;
  const char* text;
};
const HelpText kHelpTexts[] = {
    {2, "F1..............: Dieses Hilfefenster"},
    {3, "Esc.............: Beendet das Buchen"},
    {4, "+ Taste.........: Einnahmenbuchung"},
    {5, "- Taste.........: Ausgabenbuchung"},
    {6, "Pfeil auf.......: Eine Zeile aufwärts blättern"},
    {7, "Pfeil ab........: Eine Zeile abwärts blättern"},
    {8, "Seite auf [PgUp]: Eine Seite aufwärts blättern"},
    {9, "Seite ab  [PgDn]: Eine Seite abwärts blättern"},
    {10, "Einfg [Ins].....: Eine Buchung einfügen"},
    {11, "Entf [Del]......: Eine Buchung entfernem"},
    {13, "Wenn sich der Cursor in der Textspalte befindet,"},
    {14, "bringt die F10-Taste das Fenster zum bearbeiten"},
    {15, "der Funktionstastenbelegung auf den Schirm."},
};

class Dialogs : public BookingTest {
 protected:
  using Cells = std::array<uint16_t, kRows * kCols>;
};

TEST_F(Dialogs, KeyHelpWindowListsTheKeysUntilEsc) {
  add_many(3);
  start_at(2, 12);
  Cells before{};
  // The step without keys takes its snapshot before F1 is pressed, so the last step can prove that
  // closing the window restores the cells under it and under its shadow.
  steps({
      {"", [&] { before = s.plat.screen.cells; }},
      {"{F1}",
       [&] {
         // Window rows 6 to 23, columns 4 to 54; shadow on the right.
         EXPECT_EQ(text(6, 4, 2), "█▀");
         EXPECT_EQ(text(6, 20, 20), " Die Tastenbelegung ");
         // An attribute is the foreground colour plus 16 times the background, here 15 on 5, which
         // gives 95.
         EXPECT_EQ(attr(6, 20), 15 + 16 * 5);
         EXPECT_EQ(text(23, 22, 16), " Zurück mit Esc ");
         EXPECT_EQ(attr(23, 22), 15 + 16 * 5);
         EXPECT_EQ(text(23, 4, 3), "█▄▄");
         EXPECT_EQ(attr(7, 5), 14 + 16 * 3);
         for (const HelpText& h : kHelpTexts) {
           std::string t = h.text;
           // The length is counted in characters, not bytes: an umlaut takes two bytes in UTF-8
           // but one cell on the screen.
           int len = static_cast<int>(cp(t).size());
           EXPECT_EQ(text(6 + h.line, 6, len), t) << "line " << h.line;
           EXPECT_EQ(attr(6 + h.line, 6), 0 + 16 * 3) << "line " << h.line;
           EXPECT_EQ(text(6 + h.line, 5, 1), " ");
         }
         EXPECT_EQ(text(18, 5, 49), std::string(49, ' '));  // window line 12
         EXPECT_EQ(text(7, 5, 49), std::string(49, ' '));   // window line 1
         EXPECT_EQ(text(12, 55, 2), "▒▒");
         EXPECT_EQ(attr(12, 55), 0);
         // The shadow below starts two columns right of the window's left edge and is as wide as
         // the window: columns 6 to 56. The row is built in a loop because the shade character
         // takes several bytes and the fill constructor of std::string repeats a single char.
         EXPECT_EQ(text(24, 6, 51), [] {
           std::string r;
           for (int i = 0; i < 51; ++i) r += "▒";
           return r;
         }());
       }},
      // Only Esc closes it.
      {"x{Enter}{F1}S{Up}", [&] { EXPECT_EQ(text(6, 20, 20), " Die Tastenbelegung "); }},
      {"{Esc}",
       [&] {
         EXPECT_EQ(s.plat.screen.cells, before);
         EXPECT_EQ(pos.current, 2);
         EXPECT_EQ(p.windows.count, 0);
       }},
  });
}

TEST_F(Dialogs, LeavePromptBeepsAndGoesBackWithEsc) {
  add_many(3);
  start_at(2, 12);
  steps({
      {"{Esc}",
       [&] {
         EXPECT_EQ(text(24, 17, 48), kLeavePrompt);
         EXPECT_EQ(attr(24, 17), 15 + 16 * 2);
         // While the prompt is up, the current row shows its booking number; going back with Esc
         // puts the [+/-] marker there again.
         EXPECT_EQ(number_cell(12), "   2 ");
         EXPECT_EQ(s.plat.beeps, 1);
       }},
      // Other keys are ignored without a sound.
      {"x{F1}{Enter}+{Del}",
       [&] {
         EXPECT_EQ(text(24, 17, 48), kLeavePrompt);
         EXPECT_EQ(s.plat.beeps, 1);
         // {Del} would remove a booking in the editor, so the unchanged count shows that the
         // prompt swallowed it.
         EXPECT_EQ(booking_count(m), 3);
       }},
      {"{Esc}",
       [&] {
         // The 22 blanks from column 6 put the command text at column 28, and the padding to 70
         // shows that nothing of the longer prompt is left.
         EXPECT_EQ(text(24, 6, 70), pad(std::string(22, ' ') + kCommandStatus, 70));
         EXPECT_EQ(number_cell(12), "[+/-]");
         EXPECT_EQ(s.plat.beeps, 1);
       }},
      {"{Down}", [&] { EXPECT_EQ(pos.current, 3); }},
  });
}

TEST_F(Dialogs, LeavePromptOnTheEmptyLineBlanksTheNumberCell) {
  add_many(3);
  start_on_empty_line();
  steps({{"{Esc}", [&] {
            // The empty line lies behind the last booking and has no number to show, so the marker
            // gives way to blanks.
            EXPECT_EQ(number_cell(11), "     ");
            EXPECT_EQ(text(24, 17, 48), kLeavePrompt);
          }}});
}

TEST_F(Dialogs, CancelledSaveShowsThePromptAgainWithAnotherBeep) {
  add_many(2);
  start_on_empty_line();
  steps({
      {"{Esc}S{Esc}{Esc}",  // Esc leaves the name field, then the list
       [&] {
         EXPECT_EQ(text(24, 17, 48), kLeavePrompt);
         EXPECT_EQ(s.plat.beeps, 2);
         EXPECT_EQ(p.windows.count, 0);
       }},
      {"s{Esc}{Esc}", [&] { EXPECT_EQ(s.plat.beeps, 3); }},
      {"{Esc}",
       [&] {
         EXPECT_EQ(text(24, 28, 27), kCommandStatus);
         EXPECT_EQ(booking_count(m), 2);
       }},
  });
}

TEST_F(Dialogs, SavingEndsTheEditor) {
  m.opening_balance = 500;
  add(250, 0, 2, "Einlage");
  add(-199, 47, 5, "Porto, Briefmarken");
  start_on_empty_line();
  // The check is empty because the save ends the editor; the result is examined after steps has
  // returned.
  bool saved = steps({{"{Esc}sJAN91{Enter}", [] {}}}, true);
  ASSERT_TRUE(saved);
  // The file holds five lines for the month, then amount, account, balance, day and text for each
  // booking. The balances run on from the opening 500: 500 + 250 = 750, then 750 - 199 = 551. A
  // number that is not negative has a blank where the minus sign would stand.
  EXPECT_EQ(read_file(s.here("JAN91.TRM")),
            "Muster GmbH\r\n 1 \r\nJanuar\r\n1991\r\n 500 \r\n"
            " 250 \r\n 0 \r\n 750 \r\n 2 \r\nEinlage\r\n"
            "-199 \r\n 47 \r\n 551 \r\n 5 \r\nPorto, Briefmarken\r\n");
}

TEST_F(Dialogs, HelpAndLeaveDoNothingWhileTheBalanceLockHolds) {
  start_on_empty_line();
  // With an opening balance of 0, an expense of 5 would lead to -5. The refusal sets the lock,
  // after which F1 opens no window and Esc gives neither prompt nor beep.
  steps({{"-5{Enter}{Enter}{F1}{Esc}", [&] {
            EXPECT_TRUE(pos.balance_error);
            EXPECT_EQ(p.windows.count, 0);
            EXPECT_EQ(s.plat.beeps, 0);
            EXPECT_EQ(text(24, 28, 27), kCommandStatus);
          }}});
}

}  // namespace
}  // namespace tb::test
