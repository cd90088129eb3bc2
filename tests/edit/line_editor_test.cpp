/*
 * Runs line_editor on a headless platform with scripted keys and checks the field on the screen,
 * the returned text and the key that ended the input. The fixture's edit() queues the script and
 * then calls the editor, which returns at an exit key. A hook stores the screen whenever a key is
 * awaited, so seen[i] is the state after i keys. Text and key list go in as the start content and
 * the exit keys and come back as the result and the key pressed. Table tests build a new program
 * per case, so neither insert mode nor screen content carries over.
 */
#include "edit/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/keys.h"
#include "state/program.h"
#include "support/headless.h"
#include "window/text.h"

namespace tb {
namespace {

constexpr int kRow = 10;
constexpr int kFirst = 20;

// One snapshot per awaited key, the final exit key included: a script of four digits and Enter
// leaves five.
struct Seen {
  std::string field;  // the field's cells as UTF-8
  int col;            // cursor column
  bool visible;
};

class LineEditorTest : public ::testing::Test {
 protected:
  // plat must stay declared before p, since members are built in this order and p is built from
  // plat.
  HeadlessPlatform plat;
  Program p{plat};
  // Last column of the field, inclusive. field() reads up to it, also from within the poll hook.
  int last = kFirst;
  std::vector<Seen> seen;  // the screen each time a key was awaited
  Bytes text, keys;

  void SetUp() override {
    plat.on_poll = [this] { seen.push_back({field(), p.scr.col, p.scr.cursor_visible}); };
  }

  // The cells hold code page 437 bytes; turned into UTF-8 they compare with the literals in this
  // source.
  std::string field() const {
    Bytes b;
    for (int c = kFirst; c <= last; ++c) b += static_cast<char>(read_char(p.scr, kRow, c));
    return to_utf8(b);
  }

  // Edits a field of the given width from kFirst on row kRow.
  void edit(int width, const Bytes& start_text, const Bytes& exit_keys, CharClass cls, int start,
            std::string_view script, int fg = 15, int bg = 1) {
    // Set before the editor runs, because the hook calls field() during the run. Width 3 gives
    // columns 20 to 22.
    last = kFirst + width - 1;
    text = start_text;
    keys = exit_keys;
    plat.type(script);
    line_editor(p.plat, {kRow, kFirst, last, fg, bg, cls}, text, keys, start);
  }

  // Shows a field's starting content on the screen in other colours.
  void show(const char* utf8) { print_at(p, kRow, kFirst, cp(utf8), 7, 0); }
};

// An empty start text does not clear the field: the editor takes over what the screen shows, here
// "42 ", and gives it back without the trailing blank.
TEST_F(LineEditorTest, EmptyTextKeepsTheScreenInTheFieldColours) {
  show("42 ");
  edit(3, "", "", CharClass::kDigits, 1, "{Enter}", 14, 4);
  EXPECT_EQ(text, "42");
  EXPECT_EQ(keys, key::kEnter);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].field, "42 ");
  for (int c = kFirst; c <= last; ++c)
    EXPECT_EQ(cell_attr(get_cell(p.scr, kRow, c)), text_attr(14, 4)) << c;
  // The cell right of the field keeps its attribute, so the recolouring stops at the last column.
  EXPECT_EQ(cell_attr(get_cell(p.scr, kRow, last + 1)), 7);
}

// The start position counts from 1, so 4 puts the cursor on column 23, the first blank after
// "ABC". The 22 X reach two cells past the 20-cell field, and the first of those must survive the
// padding.
TEST_F(LineEditorTest, GivenTextIsShownBlankPaddedWithTheCursorAtTheStartPosition) {
  show("XXXXXXXXXXXXXXXXXXXXXX");
  edit(20, "ABC", "", CharClass::kText, 4, "{Enter}");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].field, "ABC                 ");
  EXPECT_EQ(seen[0].col, kFirst + 3);
  EXPECT_TRUE(seen[0].visible);
  EXPECT_EQ(p.scr.row, kRow);
  EXPECT_EQ(read_char(p.scr, kRow, last + 1), 'X');
  EXPECT_EQ(text, "ABC");
}

// The colours are not put back on return, so a caller that prints afterwards has to set its own.
TEST_F(LineEditorTest, ReturnHidesTheCursorAndLeavesTheFieldColours) {
  edit(5, "1", "", CharClass::kDigits, 1, "{Enter}", 14, 4);
  EXPECT_FALSE(p.scr.cursor_visible);
  EXPECT_EQ(p.scr.fg, 14);
  EXPECT_EQ(p.scr.bg, 4);
}

// The start text is not clipped when shown: "DEFG" lands in columns 23 to 26 and is still there
// after the return, while the result is read from the three field cells alone.
TEST_F(LineEditorTest, LongerTextRunsOnButOnlyTheFieldCounts) {
  edit(3, "ABCDEFG", "", CharClass::kText, 1, "{Enter}");
  EXPECT_EQ(text, "ABC");
  Bytes beyond;
  for (int c = last + 1; c <= last + 4; ++c) beyond += static_cast<char>(read_char(p.scr, kRow, c));
  EXPECT_EQ(beyond, "DEFG");
}

// The cursor does not leave the last column: 7 is typed there and the cursor stays, so 6
// overwrites it and "987" becomes "986".
TEST_F(LineEditorTest, OverwriteModeAndTheLastColumn) {
  edit(3, "123", "", CharClass::kDigits, 1, "9876{Enter}");
  std::vector<std::pair<std::string, int>> want = {
      {"123", kFirst},     {"923", kFirst + 1}, {"983", kFirst + 2},
      {"987", kFirst + 2}, {"986", kFirst + 2},
  };
  ASSERT_EQ(seen.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(seen[i].field, want[i].first) << i;
    EXPECT_EQ(seen[i].col, want[i].second) << i;
  }
  EXPECT_EQ(text, "986");
}

// In "esc ends insert mode" X is typed into the blank field, Left goes back onto it and Y
// overwrites it, giving "Y   "; with insert still on it would be "YX  ".
TEST_F(LineEditorTest, EditingKeys) {
  struct Case {
    const char* name;
    const char* start_text;
    int start;
    const char* script;
    const char* field;
    int col;  // cursor column in the field, 1-based, when the next key is awaited
  } cases[] = {
      {"insert drops the last character", "ABCD", 2, "{Ins}x", "AxBC", 3},
      {"insert twice toggles back", "ABCD", 2, "{Ins}{Ins}x", "AxCD", 3},
      {"backspace on the first cell", "ABCD", 1, "{BS}", "ABCD", 1},
      {"backspace on the C", "ABCD", 3, "{BS}", "ACD ", 2},
      {"del on the B", "ABCD", 2, "{Del}", "ACD ", 2},
      {"del on the last cell", "ABCD", 4, "{Del}", "ABC ", 4},
      {"left", "ABCD", 3, "{Left}", "ABCD", 2},
      {"left on the first cell", "ABCD", 1, "{Left}", "ABCD", 1},
      {"right over blanks in full text", "A", 1, "{Right}{Right}{Right}{Right}", "A   ", 4},
      {"esc blanks and goes home", "ABCD", 3, "{Esc}", "    ", 1},
      {"esc ends insert mode", "ABCD", 3, "{Ins}{Esc}X{Left}Y", "Y   ", 2},
      {"other keys are ignored", "ABCD", 2, "{Up}{PgDn}{F1}{Tab}", "ABCD", 2},
  };
  for (const auto& c : cases) {
    HeadlessPlatform plat;
    Program p{plat};
    std::string field;
    int col = 0;
    // Each poll overwrites the last snapshot, so what remains is the state when the closing Enter
    // was awaited, after the whole script.
    plat.on_poll = [&] {
      Bytes b;
      for (int k = kFirst; k < kFirst + 4; ++k) b += static_cast<char>(read_char(p.scr, kRow, k));
      field = to_utf8(b);
      col = p.scr.col - kFirst + 1;
    };
    plat.type(c.script);
    plat.type("{Enter}");
    Bytes text = c.start_text, keys;
    line_editor(p.plat, {kRow, kFirst, kFirst + 3, 15, 1, CharClass::kText}, text, keys, c.start);
    EXPECT_EQ(field, c.field) << c.name;
    EXPECT_EQ(col, c.col) << c.name;
  }
}

// Del pulls C and D to the left ("ACD "), then the inserted x pushes them back ("AxCD"). The cells
// moved this way must not bring along the colours that show() gave them.
TEST_F(LineEditorTest, ShiftedCellsTakeTheFieldColours) {
  show("ABCD");
  edit(4, "", "", CharClass::kText, 2, "{Del}{Ins}x{Enter}", 14, 4);
  for (int c = kFirst; c <= last; ++c)
    EXPECT_EQ(cell_attr(get_cell(p.scr, kRow, c)), text_attr(14, 4)) << c;
  EXPECT_EQ(text, "AxCD");
}

// The exit list goes before the editing keys: Esc, which otherwise blanks the field, ends the
// input here and leaves the text alone.
TEST_F(LineEditorTest, EscAsExitKeyReturnsTheFieldUnchanged) {
  edit(4, "ABCD", Bytes(key::kEnter) + key::kEsc, CharClass::kText, 2, "{Esc}");
  EXPECT_EQ(keys, key::kEsc);
  EXPECT_EQ(text, "ABCD");
  EXPECT_EQ(field(), "ABCD");
}

// The second Right does nothing because the cursor already stands on a blank. In the full text
// class it moves on across blanks, as EditingKeys shows.
TEST_F(LineEditorTest, DigitsCursorRightStopsOnTheFirstBlank) {
  edit(3, "5", "", CharClass::kDigits, 1, "{Right}{Right}{Enter}");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].col, kFirst + 1);
  EXPECT_EQ(seen[2].col, kFirst + 1);
}

TEST_F(LineEditorTest, DigitsClassCapitalsActAsEditingKeys) {
  // M right, S delete, K left, R insert: "123" -> "13 " -> insert 9 -> "913".
  edit(3, "123", "", CharClass::kDigits, 1, "MSKR9{Enter}");
  // Five keys and the Enter make six snapshots.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[1].col, kFirst + 1);
  EXPECT_EQ(seen[2].field, "13 ");
  EXPECT_EQ(seen[3].col, kFirst);
  EXPECT_EQ(text, "913");
}

TEST_F(LineEditorTest, FullTextClassTypesTheCapitals) {
  edit(4, "", "", CharClass::kText, 1, "MKRS{Enter}");
  EXPECT_EQ(text, "MKRS");
}

TEST_F(LineEditorTest, FunctionKeyEndsTheInput) {
  edit(10, "abc", editor_exit_keys(), CharClass::kText, 1, "{F3}");
  // A function key comes back as two bytes, the first of them 0; without the length the literal
  // would end there and be empty.
  EXPECT_EQ(keys, Bytes("\0=", 2));
  EXPECT_EQ(text, "abc");
}

TEST_F(LineEditorTest, ScanCodeCharactersAreTypedNotExits) {
  // ";" is the scan code of F1, "=" of F3, "D" of F10.
  edit(10, "", editor_exit_keys(), CharClass::kText, 1, ";=D{Enter}");
  EXPECT_EQ(text, ";=D");
  EXPECT_EQ(keys, key::kEnter);
}

TEST_F(LineEditorTest, ScanCodeCharacterListedLaterStillDoesNotExit) {
  // ";" first stands after the 0 of F1, so its later plain place does not count.
  edit(5, "", Bytes(key::kEnter) + key::F(1) + ";", CharClass::kText, 1, ";{Enter}");
  EXPECT_EQ(text, ";");
  EXPECT_EQ(keys, key::kEnter);
}

// A printable character in the exit list ends the input and is not typed, so "x" is missing from
// the text.
TEST_F(LineEditorTest, PlainExitKeyAfterAnotherPlainKey) {
  edit(5, "", "\rx", CharClass::kText, 1, "ax");
  EXPECT_EQ(keys, "x");
  EXPECT_EQ(text, "a");
}

TEST_F(LineEditorTest, TrailingBlanksGoLeadingBlanksStay) {
  struct Case {
    const char* screen;
    const char* result;
  } cases[] = {{"  7", "  7"}, {"7  ", "7"}, {"   ", ""}, {" 7 ", " 7"}};
  // The text passed in is empty, so the result comes from the three screen cells.
  for (const auto& c : cases) {
    HeadlessPlatform plat;
    Program p{plat};
    print_at(p, kRow, kFirst, cp(c.screen), 7, 0);
    plat.type("{Enter}");
    Bytes text, keys;
    line_editor(p.plat, {kRow, kFirst, kFirst + 2, 15, 1, CharClass::kDigits}, text, keys, 1);
    EXPECT_EQ(text, c.result) << '"' << c.screen << '"';
  }
}

// With Enter as the sole exit key, Esc blanks the field, F1 is ignored and 3 lands in the first
// cell. The four keys taken show that neither Esc nor F1 ended the input.
TEST_F(LineEditorTest, EmptyExitListMeansEnterAndIsWrittenBack) {
  edit(4, "12", "", CharClass::kDigits, 1, "{Esc}{F1}3{Enter}");
  EXPECT_EQ(keys, key::kEnter);
  EXPECT_EQ(text, "3");
  EXPECT_EQ(plat.keys_taken, 4);
}

// Which single-byte keys each class types into a one-cell field that shows
// a character no class accepts.
TEST(LineEditorClasses, TypableCharacters) {
  const Bytes extra = cp("°²ⁿµÄÖÜäöüß");
  // The value 7 is none of the classes named here and is expected to accept the same characters as
  // kDigits.
  for (CharClass cls : {CharClass::kText, CharClass::kDigits, static_cast<CharClass>(7)}) {
    for (int c = 1; c < 256; ++c) {
      // Enter, backspace and Esc act as keys in every class, so they have no typed character to
      // check.
      if (c == '\r' || c == '\b' || c == 27) continue;
      // Outside the full text class these four capitals are editing keys, see
      // DigitsClassCapitalsActAsEditingKeys.
      if (cls != CharClass::kText && (c == 'M' || c == 'K' || c == 'R' || c == 'S')) continue;
      HeadlessPlatform plat;
      Program p{plat};
      // A refused key leaves 254 in the cell, which tells it apart from a typed blank.
      put_cell(p.scr, kRow, kFirst, make_cell(254, 7));
      // The byte goes straight into the key queue, since in a script "{" opens a key name.
      plat.keys.push_back(Bytes(1, static_cast<char>(c)));
      plat.type("{Enter}");
      Bytes text, keys;
      line_editor(p.plat, {kRow, kFirst, kFirst, 15, 1, cls}, text, keys, 1);
      bool want = cls == CharClass::kText
                      ? (c >= 32 && c <= 126) || extra.find(char(c)) != Bytes::npos
                      : c >= '0' && c <= '9';
      EXPECT_EQ(read_char(p.scr, kRow, kFirst), want ? c : 254)
          << "class " << static_cast<int>(cls) << " code " << c;
    }
  }
}

}  // namespace
}  // namespace tb
