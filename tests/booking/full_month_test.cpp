// A month with 999 bookings: the last booking, the leave prompt that follows
// it by itself, and the save from there.
#include "booking_fixture.h"

namespace tb::test {
namespace {

// Fills the month up to its limit of 999 bookings and checks what the editor does when no empty
// line can follow. Ending the text of booking 999 brings up the leave prompt without Esc, from
// which the user can go back or save. A refused amount stops the entry before that point, so no
// prompt appears.
constexpr const char* kLeavePrompt = "Esc = Zurück zum buchen            S = Speichern";

TEST_F(BookingTest, TheLeavePromptFollowsThe999thBookingByItself) {
  add_many(998);
  start_on_empty_line();
  steps({
      {"+100{Enter}{Enter}{Enter}Letzte",
       [&] {
         // The count is already 999 while the text is being typed; the prompt waits for the Enter
         // that ends it.
         EXPECT_EQ(booking_count(m), 999);
         EXPECT_EQ(s.plat.beeps, 0);
       }},
      {"{Enter}",
       [&] {
         EXPECT_EQ(text(24, 17, 48), kLeavePrompt);
         EXPECT_EQ(s.plat.beeps, 1);
         EXPECT_EQ(number_cell(11), " 999 ");
         EXPECT_EQ(text_cell(11), pad("Letzte", 20));
         EXPECT_EQ(balance_cell(11), "    999.00");
         EXPECT_EQ(day_cell(11), " 1");
       }},
      {"{Esc}",
       [&] {
         EXPECT_EQ(pos.current, 999);
         EXPECT_EQ(pos.cursor_row, 11);
         EXPECT_EQ(number_cell(11), "[+/-]");
         EXPECT_EQ(text(24, 28, 27), "Esc = Ende       F1 = Hilfe");
       }},
      {"{Down}{PgDn}{Ins}",
       [&] {
         EXPECT_EQ(pos.current, 999);
         EXPECT_EQ(booking_count(m), 999);
       }},
  });
}

TEST_F(BookingTest, ReenteringBooking999AlsoAsksToLeaveAndCanSave) {
  add_many(999);
  start_at(999, 15);
  bool saved = steps({{"-100{Enter}{Enter}{Enter}{Enter}",
                       [&] {
                         // The 998 bookings of 100 above give 99800, and 99800 - 100 = 99700.
                         EXPECT_EQ(m.bookings[998].balance, 99700);
                         EXPECT_EQ(text(24, 17, 48), kLeavePrompt);
                         EXPECT_EQ(number_cell(15), " 999 ");
                       }},
                      {"SVOLL{Enter}", [] {}}},
                     true);
  ASSERT_TRUE(saved);
  std::string file = read_file(s.here("VOLL.TRM"));
  // Five lines for the month and five for each booking make 5000 in all.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 5 + 5 * 999);
  EXPECT_NE(file.find("\r\n-100 \r\n 0 \r\n 99700 \r\n 1 \r\nB999\r\n"), std::string::npos);
}

TEST_F(BookingTest, RefusedBooking999DoesNotAskToLeave) {
  add_many(999);
  start_at(999, 15);
  // 99800 - 100000 = -200, so the entry ends at the account and the text field is never reached.
  steps({{"-100000{Enter}{Enter}", [&] {
            EXPECT_TRUE(pos.balance_error);
            EXPECT_EQ(booking_count(m), 999);
            EXPECT_EQ(s.plat.beeps, 0);
            EXPECT_EQ(text(24, 28, 27), "Esc = Ende       F1 = Hilfe");
          }}});
}

}  // namespace
}  // namespace tb::test
