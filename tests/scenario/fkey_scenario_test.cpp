// The function-key texts in a booking: read from STANDARD.FTS, inserted with
// F1 to F9, edited in the function-key window and kept in key files.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "scenario/month_files.h"

namespace tb::test {
namespace {

constexpr const char* kNewMonth = "1NMuster GmbH{Enter}1{Enter}1{Enter}1991{Enter}0{Enter}";
// An income of 10.00 on the 1st, up to its text field.
constexpr const char* kIncomeUpToText = "+1000{Enter}{Enter}1{Enter}";

// A panel cell of 25 characters.
std::string panel_cell(const std::string& utf8) {
  return utf8 + std::string(25 - cp(utf8).size(), ' ');
}

class FkeyScenario : public ::testing::Test {
 protected:
  Session s;
  void SetUp() override { write_file(s.here("TARUM33.INF"), settings_file("C:\\KASSE\\")); }
  void standard_texts(const std::vector<std::string>& texts) {
    write_file(s.here("STANDARD.FTS"), key_file(texts));
  }
  // Saved booking texts: the month is saved as T.TRM after the keys.
  std::string saved_text_of(int booking) {
    std::string file = read_file(s.here("T.TRM"));
    size_t at = 0;
    for (int line = 1; line < 5 + 5 * booking; ++line) at = file.find("\r\n", at) + 2;
    return file.substr(at, file.find("\r\n", at) - at);
  }
};

TEST_F(FkeyScenario, PanelShowsTheStandardTexts) {
  standard_texts({"Porto ", "Miete*", "", "Bürobedarf"});
  s.run(kNewMonth);
  EXPECT_EQ(s.text(18, 4, 25), panel_cell("F1 = Porto"));
  EXPECT_EQ(s.text(19, 4, 25), panel_cell("F2 = Miete*"));
  EXPECT_EQ(s.text(20, 4, 25), panel_cell("F3 = "));
  EXPECT_EQ(s.text(18, 29, 25), panel_cell("F4 = Bürobedarf"));
  EXPECT_EQ(s.text(20, 54, 25), panel_cell("F9 = "));
}

TEST_F(FkeyScenario, TextsAreInsertedIntoBookingTexts) {
  standard_texts({"Porto ", "Miete*", "*", " Druckerpapier A4", ""});
  s.run(std::string(kNewMonth) + kIncomeUpToText +
        "{F1}Bahn{Enter}" +                          // a building block, then typed on
        kIncomeUpToText + "Juli{F2}" +               // a star text ends the entry
        kIncomeUpToText + "Kasse{F3}" +              // a star alone ends it too
        kIncomeUpToText + "Bürobedarf{F4}{Enter}" +  // cut at 20 characters
        kIncomeUpToText + "{F5}Leer{Enter}" +        // an empty text inserts nothing
        "{Esc}ST{Enter}");
  EXPECT_EQ(saved_text_of(1), "Porto Bahn");
  EXPECT_EQ(saved_text_of(2), "JuliMiete");
  EXPECT_EQ(saved_text_of(3), "Kasse");
  EXPECT_EQ(saved_text_of(4), cp("Bürobedarf Druckerpa"));
  EXPECT_EQ(saved_text_of(5), "Leer");
}

TEST_F(FkeyScenario, F10InTheTextFieldOpensTheWindow) {
  standard_texts({"Porto "});
  s.run(std::string(kNewMonth) + kIncomeUpToText + "Ab{F10}");
  EXPECT_EQ(s.text(4, 46, 25), " Funktionstastenbelegung ");
  EXPECT_EQ(s.text(6, 47, 10), "F1 = Porto");
  EXPECT_EQ(s.text(20, 45, 24), "3 = Tastenbelegung laden");
}

TEST_F(FkeyScenario, EscInTheWindowGoesBackToTheTextAsItWas) {
  standard_texts({"Porto "});
  s.run(std::string(kNewMonth) + kIncomeUpToText + "Ab{F10}{Esc}");
  EXPECT_EQ(s.text(11, 59, 20), "Ab                  ");
  EXPECT_EQ(s.text(18, 4, 25), panel_cell("F1 = Porto"));
  EXPECT_EQ(s.text(8, 42, 3), "═══");  // the table frame under the window is back
  EXPECT_EQ(s.text(24, 26, 29), "F10 = Funktionstastenbelegung");
  EXPECT_TRUE(s.prog.scr.cursor_visible);
  EXPECT_EQ(s.prog.scr.row, 11);
  EXPECT_EQ(s.prog.scr.col, 61);
}

TEST_F(FkeyScenario, EditedTextIsUsedAtOnceAndSavedToAKeyFile) {
  s.run(std::string(kNewMonth) + kIncomeUpToText +
        "{F10}1Kaffee*{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}Tee{Enter}"
        "{F10}2BUERO{Enter}"
        "{F1}");
  EXPECT_EQ(read_file(s.here("BUERO.FTS")),
            key_file({"Kaffee*", "", "", "", "", "", "", "", "Tee"}));
  EXPECT_EQ(s.text(18, 4, 12), "F1 = Kaffee*");
  EXPECT_EQ(s.text(20, 54, 8), "F9 = Tee");
  EXPECT_EQ(s.text(11, 59, 7), "Kaffee ");
  EXPECT_EQ(s.text(12, 2, 5), "[+/-]");
  // The data directory stays where it was.
  EXPECT_EQ(s.prog.data_dir, "C:\\KASSE\\");
}

TEST_F(FkeyScenario, TheKeyFileNameIsEmptyEveryTimeTheWindowOpens) {
  s.run(std::string(kNewMonth) + kIncomeUpToText + "{F10}2BUERO{Enter}{F10}2");
  EXPECT_TRUE(file_exists(s.here("BUERO.FTS")));
  EXPECT_EQ(s.text(4, 12, 14), " Dateiauswahl ");
  EXPECT_EQ(s.text(6, 12, 12), std::string(12, ' '));
}

TEST_F(FkeyScenario, LoadedKeyFileShowsInThePanelAndIsInserted) {
  write_file(s.here("ANDERE.FTS"), key_file({"Spende*", "Zinsen"}));
  s.run(std::string(kNewMonth) + kIncomeUpToText + "{F10}3{Down}{Down}{Enter}" + "{F2}");
  EXPECT_EQ(s.text(18, 4, 25), panel_cell("F1 = Spende*"));
  EXPECT_EQ(s.text(19, 4, 25), panel_cell("F2 = Zinsen"));
  EXPECT_EQ(s.text(11, 59, 6), "Zinsen");
  EXPECT_TRUE(s.prog.scr.cursor_visible);
}

TEST_F(FkeyScenario, ChangedTextsAreGoneAfterTheMonthIsSaved) {
  standard_texts({"Porto "});
  s.run(std::string(kNewMonth) + kIncomeUpToText +
        "{F10}1Neu{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}"
        "{Esc}ST{Enter}1N");
  EXPECT_EQ(s.prog.fkey_text[0], "Porto ");
  EXPECT_EQ(s.text(18, 4, 25), panel_cell("F1 = Porto"));
}

}  // namespace
}  // namespace tb::test
