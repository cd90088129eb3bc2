/*
 * Checks the two message windows of the file dialogs, the overwrite question and the file error,
 * for their place, colours, beep and accepted keys. The helpers show a window under a key script;
 * an empty script leaves it open so that its cells can be read, and a script with a closing key
 * must bring back the screen as it was.
 */
#include "filedialog/messages.h"

#include <optional>

#include "dialog_fixture.h"

namespace tb::test {
namespace {

class FileMessages : public DialogFixture {
 protected:
  // Gets its value when overwrite_confirmation returns, so an unanswered question leaves it
  // untouched.
  std::optional<Overwrite> answer;
  bool confirm(std::string_view script) {
    return run(script, [&] { answer = overwrite_confirmation(p, p.pal); });
  }
  bool error_message(std::string_view script) {
    return run(script, [&] { file_error_message(p, p.pal); });
  }
};

TEST_F(FileMessages, ConfirmationWindowAndItsTexts) {
  EXPECT_FALSE(confirm(""));
  EXPECT_EQ(s.plat.beeps, 1);
  // Rows 14 to 22, columns 14 to 64, white on magenta, frame style 3.
  constexpr uint8_t kAttr = 15 + 16 * 5;
  EXPECT_EQ(text(14, 14, 51), "█" + repeated("▀", 49) + "█");
  EXPECT_EQ(text(22, 14, 51), "█" + repeated("▄", 49) + "█");
  // Centred over columns 14 to 64, a half going to the even column.
  EXPECT_EQ(text(16, 15, 49), spaces(11) + "Eine Datei mit diesem Namen" + spaces(11));
  // Twenty characters in 49 leave 29 blanks, and 15 of them go in front so that the text starts at
  // the even column 30. On row 20 the 22 characters start at column 28, after 13 blanks.
  EXPECT_EQ(text(18, 15, 49), spaces(15) + "ist schon vorhanden." + spaces(14));
  EXPECT_EQ(text(20, 15, 49), spaces(13) + "überschreiben ?  [J/N]" + spaces(14));
  EXPECT_TRUE(all_attr(16, 14, 51, kAttr));
  EXPECT_TRUE(all_attr(20, 14, 51, kAttr));
  // Window style 2 of the colour palette: the shadow on the right.
  EXPECT_EQ(text(18, 65, 2), "▒▒");
}

TEST_F(FileMessages, ConfirmationIsWhiteOnBlackInMonochrome) {
  // The palette has to change before the window is drawn, as it is handed over in the call.
  use_monochrome();
  EXPECT_FALSE(confirm(""));
  EXPECT_TRUE(all_attr(16, 14, 51, 15));
  EXPECT_EQ(attr(18, 65), 7);  // window style -2: grey shadow
}

TEST_F(FileMessages, ConfirmationAnswers) {
  const struct {
    const char* script;
    Overwrite answer;
    int keys;
  } cases[] = {
      {"J", Overwrite::kAllowed, 1},
      {"j", Overwrite::kAllowed, 1},
      {"N", Overwrite::kRefused, 1},
      {"n", Overwrite::kRefused, 1},
      {"{Esc}{Enter}x n", Overwrite::kRefused, 5},
  };
  for (const auto& c : cases) {
    // The counter runs on over all calls, so it is set back for each case.
    s.plat.keys_taken = 0;
    const auto before = cells();
    EXPECT_TRUE(confirm(c.script)) << c.script;
    EXPECT_EQ(answer, c.answer) << c.script;
    EXPECT_EQ(s.plat.keys_taken, c.keys) << c.script;
    EXPECT_EQ(cells(), before) << c.script;
    EXPECT_EQ(p.windows.count, 0);
  }
}

TEST_F(FileMessages, ErrorMessageBlinksOverRowsTwentyTwoToTwentyFour) {
  // Something on the screen beneath, to see that column 80 stays.
  for (int r = 21; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) put_cell(s.plat.screen, r, c, make_cell('x', 0x1E));
  EXPECT_FALSE(error_message(""));
  EXPECT_EQ(s.plat.beeps, 1);
  // The bit 0x80 makes the cell blink, and the low seven bits hold the colours.
  constexpr uint8_t kAttr = 0x80 | (15 + 16 * 4);  // blinking white on red
  for (int r = 22; r <= 24; ++r) {
    EXPECT_TRUE(all_attr(r, 1, 79, kAttr)) << r;
    EXPECT_EQ(text(r, 80, 1), "x") << r;
    // The window is 79 columns wide, so column 80 keeps both its character and its colour.
    EXPECT_EQ(attr(r, 80), 0x1E) << r;
  }
  EXPECT_EQ(text(23, 12, 56), "Falscher Dateiname oder Laufwerksfehler weiter mit ENTER");
  EXPECT_EQ(text(23, 2, 10), spaces(10));
  // Window style 0: no shadow below.
  EXPECT_EQ(text(25, 1, 80), std::string(80, 'x'));
}

TEST_F(FileMessages, ErrorMessageBlinksWhiteOnBlackInMonochrome) {
  use_monochrome();
  EXPECT_FALSE(error_message(""));
  EXPECT_TRUE(all_attr(23, 1, 79, 0x80 | 15));
}

TEST_F(FileMessages, OnlyEnterClosesTheErrorMessage) {
  const auto before = cells();
  EXPECT_TRUE(error_message("{Esc}jn x{Enter}"));
  // Esc, j, n, the space and x are taken without effect, and Enter is the sixth key.
  EXPECT_EQ(s.plat.keys_taken, 6);
  EXPECT_EQ(cells(), before);
  EXPECT_EQ(p.windows.count, 0);
}

}  // namespace
}  // namespace tb::test
