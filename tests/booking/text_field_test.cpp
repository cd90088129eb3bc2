// The text field of the booking entry: typed text, the function keys F1 to F9
// with their texts, Esc, and the cut at 20 characters.
#include "booking_fixture.h"

namespace tb::test {
namespace {

struct TextCase {
  const char* name;
  const char* keys;  // typed in the text field of a new first booking
  const char* text;  // the booking text afterwards
  bool ended;        // the entry ended and the cursor moved on
};

// A star at the end of a key's text ends the entry and is not inserted itself. Blanks at the end
// of the field are dropped before a key's text is added, but not before a typed character: "Kauf:"
// and F1 give "Kauf:Porto ", F2 then makes "Kauf:PortoBriefmarken", cut to 20 characters, while F1
// and x give "Porto x".
const TextCase kTextCases[] = {
    {"typed and enter", "Einlage{Enter}", "Einlage", true},
    {"building block keeps the field open", "{F1}", "Porto ", false},
    {"typing goes on behind a building block", "{F1}x{Enter}", "Porto x", true},
    {"star text ends the entry", "{F2}", "Briefmarken", true},
    {"star text appended to typed text", "Neue{F2}", "NeueBriefmarken", true},
    {"typed trailing blank is not kept", "Neue {F2}", "NeueBriefmarken", true},
    {"cut at 20 characters", "Kauf:{F1}{F2}", "Kauf:PortoBriefmarke", true},
    {"building blocks cut at 20", "{F5}{F5}", "ABCDEFGHIJKLMNOPABCD", false},
    {"lone star ends without text", "abc{F3}", "abc", true},
    {"empty text inserts nothing", "abc{F4}d{Enter}", "abcd", true},
    {"esc empties the text", "abc{Esc}", "", false},
    {"esc then typing", "abc{Esc}de{Enter}", "de", true},
    {"scan code characters are typed", "Zu;=D{Enter}", "Zu;=D", true},
    {"F9 is the ninth text", "{F9}", "Neun", true},
    {"F6 F7 F8", "{F6}{F7}{F8}", "678", false},
};

// BookingTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second ::testing::Test base.
class TextField : public BookingTest, public ::testing::WithParamInterface<TextCase> {
 protected:
  TextField() {
    // Index 0 belongs to F1 and index 8 to F9.
    p.fkey_text = {
        cp("Porto "), cp("Briefmarken*"), cp("*"), cp(""), cp("ABCDEFGHIJKLMNOP"), cp("6"), cp("7"),
        cp("8"),      cp("Neun*")};
  }
};

TEST_P(TextField, FunctionKeysAndTheCut) {
  const TextCase& c = GetParam();
  m.opening_balance = 1000;
  start_on_empty_line();
  // The fixed keys pass through the fields before the text, so the case's own keys start in an
  // empty text field.
  run(std::string("+100{Enter}{Enter}1{Enter}") + c.keys);
  EXPECT_EQ(to_utf8(m.bookings[0].text), c.text);
  // The booking counts, and its text is stored, even while the field is still open.
  EXPECT_EQ(booking_count(m), 1);
  EXPECT_EQ(text_cell(11), pad(c.text, 20));
  if (c.ended) {
    EXPECT_EQ(pos.current, 2);
    EXPECT_EQ(number_cell(12), "[+/-]");
    EXPECT_EQ(text(24, 28, 27), "Esc = Ende       F1 = Hilfe");
  } else {
    EXPECT_EQ(pos.current, 1);
    EXPECT_TRUE(s.plat.screen.cursor_visible);
    EXPECT_EQ(s.plat.screen.row, 11);
    // The field starts at column 59. The cursor stands behind the text, but no further than the
    // twentieth character: "Porto " gives 65, a full field 78. Counting bytes works because the
    // texts in the table are ASCII.
    EXPECT_EQ(s.plat.screen.col, 59 + std::min<int>(std::string(c.text).size(), 19));
    EXPECT_EQ(text(24, 26, 29), "F10 = Funktionstastenbelegung");
  }
}

// gtest accepts only letters, digits and underscores in these names, and they must be unique; a
// case name with other punctuation needs more than this replacement.
INSTANTIATE_TEST_SUITE_P(Entry, TextField, ::testing::ValuesIn(kTextCases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (ch == ' ') ch = '_';
  return n;
});

TEST_F(BookingTest, ExistingTextIsKeptAndEditedFromItsEnd) {
  m.opening_balance = 1000;
  add(100, 0, 4, "Miete");
  p.fkey_text[0] = cp(" Mai");
  start_at(1, 11);
  run("+100{Enter}{Enter}{Enter}{F1}{Enter}");
  EXPECT_EQ(to_utf8(m.bookings[0].text), "Miete Mai");
  EXPECT_EQ(pos.current, 2);
}

TEST_F(BookingTest, AFullTextPutsTheCursorOnTheLastColumn) {
  m.opening_balance = 1000;
  add(100, 0, 4, "ABCDEFGHIJKLMNOPQRST");
  start_at(1, 11);
  // The field is full and the cursor is on the T, so X overwrites it instead of being cut off.
  run("+100{Enter}{Enter}{Enter}X{Enter}");
  EXPECT_EQ(to_utf8(m.bookings[0].text), "ABCDEFGHIJKLMNOPQRSX");
}

TEST_F(BookingTest, UmlautsAreKeptAsCodePage437) {
  m.opening_balance = 1000;
  start_on_empty_line();
  run("+100{Enter}{Enter}1{Enter}Gebühr für Öl{Enter}");
  EXPECT_EQ(m.bookings[0].text, cp("Gebühr für Öl"));
  // Code page 437 has one byte per character, so the ü after "Geb" is at index 3, with the value
  // 0x81.
  EXPECT_EQ(m.bookings[0].text[3], '\x81');
  EXPECT_EQ(text_cell(11), "Gebühr für Öl       ");
}

}  // namespace
}  // namespace tb::test

namespace tb::test {
namespace {

TEST_F(BookingTest, F10OpensTheFunctionKeyWindowAndEditingGoesOn) {
  m.opening_balance = 1000;
  p.fkey_text[0] = cp("Porto ");
  start_on_empty_line();
  steps({
      {"+100{Enter}{Enter}1{Enter}Ab{F10}",
       [&] {
         EXPECT_EQ(p.windows.count, 1);
         EXPECT_EQ(text(6, 47, 10), "F1 = Porto");
       }},
      {"{Esc}",
       [&] {
         // Here Esc closes only the window; pressed in the field itself it would empty the text.
         EXPECT_EQ(p.windows.count, 0);
         EXPECT_EQ(text_cell(11), pad("Ab", 20));
         EXPECT_EQ(text(24, 26, 29), "F10 = Funktionstastenbelegung");
         EXPECT_TRUE(s.plat.screen.cursor_visible);
         EXPECT_EQ(s.plat.screen.col, 61);
       }},
      {"c{F1}{Enter}", [&] { EXPECT_EQ(to_utf8(m.bookings[0].text), "AbcPorto"); }},
  });
}

}  // namespace
}  // namespace tb::test
