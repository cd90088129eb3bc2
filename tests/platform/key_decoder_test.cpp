// The key decoder is the platform's own code and is checked against the key
// codes of the curses it is built with.
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/keys.h"

namespace tb {
namespace {

struct KeyCase {
  const char* name;
  bool is_key_code;
  int code;
  Bytes expected;
};

std::string shown(const Bytes& key) {
  std::string out;
  for (unsigned char c : key) out += std::to_string(c) + " ";
  return out.empty() ? "(none)" : out;
}

void check(const KeyCase& k) {
  EXPECT_EQ(shown(decode_key(k.is_key_code, k.code)), shown(k.expected)) << k.name;
}

TEST(KeyDecoder, FunctionKeysAreCharacterZeroAndScanCodes59To68) {
  for (int n = 1; n <= 10; ++n) {
    Bytes key = decode_key(true, KEY_F(n));
    ASSERT_EQ(key.size(), 2u) << "F" << n;
    EXPECT_EQ(key[0], '\0');
    EXPECT_EQ(static_cast<int>(key[1]), 58 + n) << "F" << n;
  }
  EXPECT_EQ(decode_key(true, KEY_F(11)), "");
  EXPECT_EQ(decode_key(true, KEY_F(13)), "");  // Shift-F1 on xterm
}

TEST(KeyDecoder, CursorBlockGivesTheScanCodesOfThePcKeyboard) {
  const KeyCase cases[] = {
      {"Up", true, KEY_UP, Bytes("\0H", 2)},      {"Down", true, KEY_DOWN, Bytes("\0P", 2)},
      {"Left", true, KEY_LEFT, Bytes("\0K", 2)},  {"Right", true, KEY_RIGHT, Bytes("\0M", 2)},
      {"PgUp", true, KEY_PPAGE, Bytes("\0I", 2)}, {"PgDn", true, KEY_NPAGE, Bytes("\0Q", 2)},
      {"Ins", true, KEY_IC, Bytes("\0R", 2)},     {"Del", true, KEY_DC, Bytes("\0S", 2)},
      {"Home", true, KEY_HOME, Bytes("\0G", 2)},  {"End", true, KEY_END, Bytes("\0O", 2)},
      {"Find", true, KEY_FIND, Bytes("\0G", 2)},  {"Select", true, KEY_SELECT, Bytes("\0O", 2)},
  };
  for (const auto& k : cases) check(k);
}

TEST(KeyDecoder, EnterBackspaceAndEscInAllTheirForms) {
  const KeyCase cases[] = {
      {"KEY_ENTER", true, KEY_ENTER, "\r"}, {"CR", false, '\r', "\r"},
      {"LF (Ctrl-J)", false, '\n', "\r"},   {"KEY_BACKSPACE", true, KEY_BACKSPACE, "\b"},
      {"DEL byte", false, 127, "\b"},       {"Ctrl-H", false, 8, "\b"},
      {"Esc", false, 27, "\x1b"},
  };
  for (const auto& k : cases) check(k);
}

TEST(KeyDecoder, TypedCharactersBecomeTheirCodePage437Byte) {
  const KeyCase cases[] = {
      {"a", false, 'a', "a"},
      {"+", false, '+', "+"},
      {"blank", false, ' ', " "},
      {"Tab", false, '\t', "\t"},
      {"a umlaut", false, 0xE4, "\x84"},
      {"O umlaut", false, 0xD6, "\x99"},
      {"u umlaut", false, 0xFC, "\x81"},
      {"sharp s", false, 0xDF, "\xE1"},
      {"degree", false, 0xB0, "\xF8"},
      {"superscript two", false, 0xB2, "\xFD"},
      {"micro sign", false, 0xB5, "\xE6"},
      {"Greek mu", false, 0x3BC, "\xE6"},
      {"pound", false, 0xA3, "\x9C"},
      {"euro has no byte", false, 0x20AC, ""},
      {"CJK has no byte", false, 0x4E2D, ""},
      {"character 0 would start an extended key", false, 0, ""},
  };
  for (const auto& k : cases) check(k);
}

TEST(KeyDecoder, KeypadCornersAndCentreAreTheirDigits) {
  const KeyCase cases[] = {
      {"A1", true, KEY_A1, "7"}, {"A3", true, KEY_A3, "9"}, {"B2", true, KEY_B2, "5"},
      {"C1", true, KEY_C1, "1"}, {"C3", true, KEY_C3, "3"},
  };
  for (const auto& k : cases) check(k);
}

TEST(KeyDecoder, KeysOfNoUseAreDropped) {
  const KeyCase cases[] = {
      {"mouse", true, KEY_MOUSE, ""},
      {"Shift-Tab", true, KEY_BTAB, ""},
      {"an unknown extended key", true, KEY_MAX + 1, ""},
      {"past the extra sequences", true,
       kExtraKeyCodeBase + static_cast<int>(extra_key_sequences().size()), ""},
  };
  for (const auto& k : cases) check(k);
}

// The terminal registers each extra sequence under its own code; decoding that
// code must give the key that sends the sequence.
Bytes decode_sequence(const std::string& seq) {
  auto extra = extra_key_sequences();
  for (size_t i = 0; i < extra.size(); ++i)
    if (seq == extra[i].sequence) return decode_key(true, kExtraKeyCodeBase + static_cast<int>(i));
  ADD_FAILURE() << "sequence not registered: " << seq.substr(1);
  return "";
}

TEST(KeyDecoder, ApplicationKeypadSequencesArriveAsTheKeypadCharacters) {
  const struct {
    const char* seq;
    Bytes expected;
  } cases[] = {
      {"\033Op", "0"}, {"\033Oq", "1"}, {"\033Or", "2"}, {"\033Os", "3"},
      {"\033Ot", "4"}, {"\033Ou", "5"}, {"\033Ov", "6"}, {"\033Ow", "7"},
      {"\033Ox", "8"}, {"\033Oy", "9"}, {"\033Ok", "+"}, {"\033Om", "-"},
      {"\033Oj", "*"}, {"\033Oo", "/"}, {"\033On", "."}, {"\033OM", "\r"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shown(decode_sequence(c.seq)), shown(c.expected)) << c.seq + 1;
}

TEST(KeyDecoder, HomeEndAndFunctionKeysOfOtherTerminals) {
  const struct {
    const char* seq;
    Bytes expected;
  } cases[] = {
      {"\033[1~", ext_key(scan::Home)},
      {"\033[4~", ext_key(scan::End)},
      {"\033[7~", ext_key(scan::Home)},
      {"\033[8~", ext_key(scan::End)},
      {"\033[H", ext_key(scan::Home)},
      {"\033[F", ext_key(scan::End)},
      {"\033[11~", key::F(1)},
      {"\033[15~", key::F(5)},
      {"\033[21~", key::F(10)},
      {"\033[[A", key::F(1)},
      {"\033OP", key::F(1)},
      {"\033[5~", ext_key(scan::PgUp)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shown(decode_sequence(c.seq)), shown(c.expected)) << c.seq + 1;
}

TEST(KeyDecoder, ExtraSequencesAreDistinct) {
  auto extra = extra_key_sequences();
  for (size_t i = 0; i < extra.size(); ++i)
    for (size_t j = i + 1; j < extra.size(); ++j)
      EXPECT_STRNE(extra[i].sequence, extra[j].sequence) << i << " " << j;
}

}  // namespace
}  // namespace tb
