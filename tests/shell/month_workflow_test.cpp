/*
 * Drives new_month_workflow and existing_month_workflow directly with scripted keys and checks the
 * month record, the editor position and the screen cells they leave. Keys are queued first and the
 * workflow then consumes them; when they run out, ScriptEnd breaks out of it and the state stays
 * as it was at that moment, ready to be checked. For this reason a workflow that reaches an entry
 * field or the booking editor counts as unfinished, and only a cancelled file selection returns
 * normally. Month files are written into the session's start directory beforehand and picked
 * through the file dialog. Tests that loop over cases take a new Session for each, so that no
 * record, window or queued key carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "scenario/month_files.h"
#include "shell/workflows.h"
#include "state/palette.h"

namespace tb {
namespace {

// Attributes are foreground + 16 * background, so white (15) on blue (1) is 31.
constexpr uint8_t kWhiteOnBlue = 15 + 16 * 1;
constexpr uint8_t kWhiteOnMagenta = 15 + 16 * 5;
constexpr uint8_t kBlackOnCyan = 0 + 16 * 3;

// All 79 columns of a table line without a booking. Tests compare it only with rows that do not
// hold the cursor.
constexpr const char* kEmptyTableRow =
    "║     │           │           │        │           │    │                     ║";

using test::incomes;
using test::month_file;

class MonthWorkflowTest : public ::testing::Test {
 protected:
  // Must stay declared before p, which is bound to a member of this session.
  test::Session s;
  Program& p = s.prog;

  // The workflows are called without the program's start, so the palette has to be set here; the
  // attributes expected below depend on it.
  void SetUp() override { p.pal = make_palette(1); }

  // Runs a workflow on the keys; false when the keys ran out inside it.
  bool run(void (*workflow)(Program&), std::string_view script) {
    s.plat.type(script);
    try {
      workflow(p);
      return true;
    } catch (const ScriptEnd&) {
      return false;
    }
  }

  // A hidden cursor fails too, even at the right position.
  bool cursor_at(int row, int col) const {
    return p.scr.cursor_visible && p.scr.row == row && p.scr.col == col;
  }
};

// The three entries of the start directory listing before its first file.
constexpr const char* kPickFirstFile = "{Down}{Down}{Enter}";
// Firm, start page, month number, year and opening balance, in the order the fields ask for them.
// The amount is typed in hundredths without a point: 1234567 is shown as 12,345.67.
constexpr const char* kHeader = "Muster GmbH{Enter}7{Enter}9{Enter}1991{Enter}1234567{Enter}";

// None of the four keys x, Esc, 1 and Enter answers the question, so its window is still open when
// the script ends.
TEST_F(MonthWorkflowTest, NewMonthAsksForThePreviousMonthWithABeep) {
  EXPECT_FALSE(run(new_month_workflow, "x{Esc}1{Enter}"));
  EXPECT_EQ(s.row(1), "   Vormonat auswählen" + std::string(59, ' '));
  EXPECT_EQ(s.attr(1, 80), kWhiteOnBlue);
  EXPECT_EQ(s.row(25), std::string(80, ' '));
  EXPECT_EQ(s.attr(25, 1), kWhiteOnBlue);
  EXPECT_EQ(s.text(5, 1, 3), "┼┼┼");
  EXPECT_EQ(s.attr(5, 1), kBlackOnCyan);

  EXPECT_EQ(s.text(8, 20, 40), "█" + test::repeated("▀", 38) + "█");
  EXPECT_EQ(s.text(16, 20, 40), "█" + test::repeated("▄", 38) + "█");
  EXPECT_EQ(s.text(10, 26, 28), "Wollen Sie die Endwerte des ");
  EXPECT_EQ(s.text(12, 32, 16), "Vormonats laden.");
  EXPECT_EQ(s.text(14, 38, 5), "[J/N]");
  EXPECT_EQ(s.attr(10, 26), kWhiteOnMagenta);
  EXPECT_EQ(s.attr(14, 38), kWhiteOnMagenta);
  // Four refused keys and still one beep: it belongs to the question appearing, not to a wrong
  // key.
  EXPECT_EQ(s.plat.beeps, 1);
  EXPECT_EQ(p.windows.count, 1);  // no key of the four came
}

TEST_F(MonthWorkflowTest, NoGoesStraightToTheHeaderEntry) {
  for (const char* answer : {"N", "n"}) {
    test::Session fresh;
    fresh.prog.pal = make_palette(1);
    fresh.plat.type(answer);
    EXPECT_THROW(new_month_workflow(fresh.prog), ScriptEnd);
    const Screen& scr = fresh.prog.scr;
    EXPECT_TRUE(scr.cursor_visible && scr.row == 4 && scr.col == 27) << answer;
    EXPECT_EQ(fresh.prog.windows.count, 0);
    EXPECT_EQ(fresh.text(18, 4, 5), "F1 = ");  // the panel is drawn
    EXPECT_EQ(fresh.prog.month_file_name, "");
  }
}

// The script ends after the fifth field, so the workflow has already gone on to the booking
// editor, on booking 1 in the table's first row.
TEST_F(MonthWorkflowTest, HeaderEntryStoresAndShowsTheFiveFields) {
  EXPECT_FALSE(run(new_month_workflow, std::string("N") + kHeader));
  const MonthRecord& m = p.month;
  EXPECT_EQ(m.firm, "Muster GmbH");
  EXPECT_EQ(m.start_page, 7);
  EXPECT_EQ(m.month_name, "September");
  EXPECT_EQ(m.year, "1991");
  EXPECT_EQ(m.opening_balance, 1234567);
  EXPECT_EQ(booking_count(m), 0);
  EXPECT_EQ(p.editor.current, 1);
  EXPECT_EQ(p.editor.cursor_row, 11);

  EXPECT_EQ(s.text(4, 27, 31), "Muster GmbH" + std::string(20, ' '));
  EXPECT_EQ(s.text(6, 10, 4), "   7");
  EXPECT_EQ(s.text(6, 23, 9), "September");
  EXPECT_EQ(s.text(6, 40, 4), "1991");
  EXPECT_EQ(s.text(6, 61, 11), "  12,345.67");
  // The first and last cells of the fields, to show that the colour covers their whole width,
  // blanks included.
  for (auto [r, c] :
       {std::pair{4, 27}, {6, 10}, {6, 13}, {6, 23}, {6, 31}, {6, 40}, {6, 61}, {6, 71}})
    EXPECT_EQ(s.attr(r, c), kWhiteOnBlue) << r << "," << c;
}

TEST_F(MonthWorkflowTest, UmlautsInTheFirmNameAndAMonthWithLeadingZero) {
  EXPECT_FALSE(run(new_month_workflow, "NBäckerei Müß{Enter}1{Enter}03{Enter}2026{Enter}0{Enter}"));
  // The record holds code page 437 bytes, hence cp(); s.text gives UTF-8 and counts screen cells,
  // so "März" is four wide.
  EXPECT_EQ(p.month.firm, cp("Bäckerei Müß"));
  EXPECT_EQ(p.month.month_name, cp("März"));
  EXPECT_EQ(p.month.opening_balance, 0);
  EXPECT_EQ(s.text(6, 23, 4), "März");
  EXPECT_EQ(s.text(6, 61, 11), "       0.00");
  EXPECT_EQ(p.editor.current, 1);
}

// A refused field puts the cursor back on its first cell and keeps what was typed. While edited,
// page and balance start one column further right (11 and 62) than where their accepted values are
// shown (10 and 61).
TEST_F(MonthWorkflowTest, RefusedHeaderFieldsAreEditedAgain) {
  struct Case {
    const char* before;  // the accepted fields typed first
    const char* input;   // refused
    int row, col;        // where the field starts
    const char* shows;   // what the field holds while it is edited again
  } cases[] = {
      {"", "{Enter}", 4, 27, " "},
      {"", "   {Enter}", 4, 27, "   "},
      {"Muster{Enter}", "{Enter}", 6, 11, "   "},
      {"Muster{Enter}", "0{Enter}", 6, 11, "0  "},
      {"Muster{Enter}", "000{Enter}", 6, 11, "000"},
      {"Muster{Enter}7{Enter}", "0{Enter}", 6, 23, "0 "},
      {"Muster{Enter}7{Enter}", "13{Enter}", 6, 23, "13"},
      {"Muster{Enter}7{Enter}", "{Enter}", 6, 23, "  "},
      {"Muster{Enter}7{Enter}9{Enter}", "199{Enter}", 6, 40, "199 "},
      {"Muster{Enter}7{Enter}9{Enter}", "{Enter}", 6, 40, "    "},
      {"Muster{Enter}7{Enter}9{Enter}1991{Enter}", "{Enter}", 6, 62, "        "},
  };
  for (const auto& c : cases) {
    test::Session fresh;
    fresh.prog.pal = make_palette(1);
    fresh.plat.type(std::string("N") + c.before + c.input);
    EXPECT_THROW(new_month_workflow(fresh.prog), ScriptEnd);
    const Screen& scr = fresh.prog.scr;
    std::string what = std::string(c.before) + "|" + c.input;
    EXPECT_TRUE(scr.cursor_visible && scr.row == c.row && scr.col == c.col)
        << what << ": cursor at " << scr.row << "," << scr.col;
    // The width is taken from the byte length, which equals the cell count only while the expected
    // texts stay ASCII.
    EXPECT_EQ(fresh.text(c.row, c.col, static_cast<int>(std::string(c.shows).size())), c.shows)
        << what;
    EXPECT_EQ(booking_count(fresh.prog.month), 0) << what;
  }
}

// Typing goes over the old text: 5 after the refused 0 gives page 5, not 50, and 1992 replaces
// 199.
TEST_F(MonthWorkflowTest, ARefusedFieldKeepsItsTextForTheNextTry) {
  // 13 is refused; Del on its first digit leaves 3, which is accepted.
  EXPECT_FALSE(run(new_month_workflow,
                   "NMuster{Enter}0{Enter}5{Enter}13{Enter}{Del}{Enter}199{Enter}1992{Enter}"
                   "{Enter}50{Enter}"));
  EXPECT_EQ(p.month.start_page, 5);
  EXPECT_EQ(p.month.month_name, cp("März"));
  EXPECT_EQ(p.month.year, "1992");
  EXPECT_EQ(p.month.opening_balance, 50);
  EXPECT_EQ(s.text(6, 61, 11), "       0.50");
}

// The opening balance is the old closing one: 500 + 250 - 199 = 551. Passing into January raises
// the year and starts the pages again at 1, although the old month began on page 7.
TEST_F(MonthWorkflowTest, CarryOverFromDecemberToJanuary) {
  test::write_file(s.here("DEZ91.TRM"),
                   month_file("Muster GmbH", 7, "Dezember", "1991", 500,
                              {{250, 0, 2, "Einlage"}, {-199, 47, 5, "Porto"}}));
  EXPECT_FALSE(run(new_month_workflow, std::string("J") + kPickFirstFile));
  const MonthRecord& m = p.month;
  EXPECT_EQ(p.month_file_name, "DEZ91.TRM");
  EXPECT_EQ(m.firm, "Muster GmbH");
  EXPECT_EQ(m.month_name, "Januar");
  EXPECT_EQ(m.year, "1992");
  EXPECT_EQ(m.start_page, 1);
  EXPECT_EQ(m.opening_balance, 551);
  EXPECT_EQ(booking_count(m), 0);
  EXPECT_EQ(p.editor.current, 1);
  EXPECT_EQ(p.editor.cursor_row, 11);
  EXPECT_TRUE(m.bookings.empty());

  EXPECT_EQ(s.text(4, 27, 11), "Muster GmbH");
  EXPECT_EQ(s.text(6, 10, 4), "   1");
  EXPECT_EQ(s.text(6, 23, 6), "Januar");
  EXPECT_EQ(s.text(6, 40, 4), "1992");
  EXPECT_EQ(s.text(6, 61, 11), "       5.51");
  EXPECT_EQ(s.attr(6, 23), kWhiteOnBlue);
  for (int r = 12; r <= 15; ++r) EXPECT_EQ(s.text(r, 1, 79), kEmptyTableRow) << r;
}

// Within a year the pages run on, 28 bookings to a page: from page 3, 57 bookings fill three
// pages, so the next month starts on 6. A month without bookings uses no page and leaves 3.
TEST_F(MonthWorkflowTest, CarryOverPageFollowsTheBookingsOfThePreviousMonth) {
  struct Case {
    int bookings, next_start_page;
  } cases[] = {{0, 3}, {1, 4}, {28, 4}, {29, 5}, {56, 5}, {57, 6}};
  for (const auto& c : cases) {
    test::Session fresh;
    fresh.prog.pal = make_palette(1);
    test::write_file(fresh.here("JUNI.TRM"),
                     month_file("Verein", 3, "Juni", "2026", 0, incomes(c.bookings)));
    fresh.plat.type(std::string("j") + kPickFirstFile);
    fresh.prog.editor = {.current = 5, .cursor_row = 14};  // where an editor stood before
    EXPECT_THROW(new_month_workflow(fresh.prog), ScriptEnd);
    // The carried-over month is edited from booking 1 in the first row.
    EXPECT_EQ(fresh.prog.editor.current, 1) << c.bookings;
    EXPECT_EQ(fresh.prog.editor.cursor_row, 11) << c.bookings;
    EXPECT_EQ(fresh.prog.month.month_name, "Juli") << c.bookings;
    EXPECT_EQ(fresh.prog.month.start_page, c.next_start_page) << c.bookings;
    // Each income is 1.00 and the old month opened at 0, so the balance is 100 per booking.
    EXPECT_EQ(fresh.prog.month.opening_balance, 100 * c.bookings);
    EXPECT_EQ(fresh.text(6, 10, 4), "   " + std::to_string(c.next_start_page)) << c.bookings;
  }
}

// Cancelling is the one way here for a workflow to return by itself, so run gives true. The record
// keeps its initial values.
TEST_F(MonthWorkflowTest, CancelledSelectionReturnsWithoutAMonth) {
  test::write_file(s.here("JAN.TRM"), month_file("Muster", 1, "Januar", "1991", 0, {}));
  EXPECT_TRUE(run(new_month_workflow, "J{Esc}"));
  EXPECT_EQ(p.month.start_page, 0);
  EXPECT_EQ(p.windows.count, 0);

  s.plat.type("{Esc}");
  EXPECT_NO_THROW(existing_month_workflow(p));
  EXPECT_EQ(p.month.firm, "");
}

TEST_F(MonthWorkflowTest, ExistingMonthShowsItsTitleBehindTheDialog) {
  EXPECT_FALSE(run(existing_month_workflow, ""));
  EXPECT_EQ(s.row(1), "   Vorhandenen Monat laden" + std::string(54, ' '));
  EXPECT_EQ(s.attr(1, 1), kWhiteOnBlue);
}

// The page shown is that of the line being edited: 3 + (31 - 1) div 28 = 4.
TEST_F(MonthWorkflowTest, ExistingMonthStartsOnTheLineAfterItsLastBooking) {
  test::write_file(s.here("MAI.TRM"), month_file("Verein", 3, "Mai", "2026", 1000, incomes(30)));
  EXPECT_FALSE(run(existing_month_workflow, kPickFirstFile));
  const MonthRecord& m = p.month;
  EXPECT_EQ(booking_count(m), 30);
  EXPECT_EQ(p.editor.current, 31);
  EXPECT_EQ(p.editor.cursor_row, 11);
  EXPECT_EQ(s.text(6, 10, 4), "   4");  // bookings 29 and 30 are on the second page
  EXPECT_EQ(s.text(6, 23, 3), "Mai");
  EXPECT_EQ(s.text(6, 61, 11), "      10.00");
  // Row 11 is the cursor row on the empty line; no earlier booking is shown.
  for (int r = 12; r <= 15; ++r) EXPECT_EQ(s.text(r, 1, 79), kEmptyTableRow) << r;
}

// At 999 bookings no empty line follows, so the editor stands on the last booking instead of on
// number 1000, with 995 to 998 above it.
TEST_F(MonthWorkflowTest, FullMonthStartsOnBooking999AtTheFootOfTheTable) {
  test::write_file(s.here("VOLL.TRM"), month_file("Verein", 1, "Mai", "2026", 0, incomes(999)));
  EXPECT_FALSE(run(existing_month_workflow, kPickFirstFile));
  EXPECT_EQ(booking_count(p.month), 999);
  EXPECT_EQ(p.editor.current, 999);
  EXPECT_EQ(p.editor.cursor_row, 15);
  // Row 15 is the cursor row of booking 999.
  for (int r = 11; r <= 14; ++r)
    EXPECT_EQ(s.text(r, 2, 5), " " + std::to_string(995 + r - 11) + " ") << "row " << r;
  EXPECT_EQ(s.text(15, 41, 10), "    999.00");
  EXPECT_EQ(s.text(6, 10, 4), "  36");  // 1 + 998 div 28
}

// A start page of 0 in the file leads to the header entry instead of the editor, and the firm
// field starts blank rather than with "Alt".
TEST_F(MonthWorkflowTest, LoadedMonthWithoutStartPageGetsItsHeaderTyped) {
  test::write_file(s.here("ALT.TRM"),
                   month_file("Alt", 0, "Mai", "1991", 100, {{250, 3, 2, "Einlage"}}));
  EXPECT_FALSE(run(existing_month_workflow, kPickFirstFile));
  EXPECT_TRUE(cursor_at(4, 27));
  EXPECT_EQ(s.text(4, 27, 31), std::string(31, ' '));
}

// Typing the header begins the month anew: the typed balance replaces the loaded 100 and the
// loaded booking goes.
TEST_F(MonthWorkflowTest, HeaderEntryDropsTheBookingsOfALoadedMonth) {
  test::write_file(s.here("ALT.TRM"),
                   month_file("Alt", 0, "Mai", "1991", 100, {{250, 3, 2, "Einlage"}}));
  EXPECT_FALSE(run(existing_month_workflow, std::string(kPickFirstFile) + kHeader));
  const MonthRecord& m = p.month;
  EXPECT_EQ(m.firm, "Muster GmbH");
  EXPECT_EQ(booking_count(m), 0);
  EXPECT_EQ(p.editor.current, 1);
  EXPECT_TRUE(m.bookings.empty());  // nothing of the loaded booking is left
  EXPECT_EQ(m.opening_balance, 1234567);
}

}  // namespace
}  // namespace tb
