// The key decoder is the platform's own code and is checked against the key
// codes of the curses it is built with.
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Has to stand before curses.h, which looks at this macro while it is being read to decide whether
// to declare the wide-character interface; defined after the include it would change nothing.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/terminal/keys.h"

namespace tb {
namespace {

// One call of decode_key and the key it must give. The flag is part of the input because the same
// number can be a key code or a character: 258 is KEY_DOWN as a key code, but the letter U+0102 as
// a character.
struct KeyCase {
  const char* name;
  bool is_key_code;
  int code;
  Bytes expected;
};

// Writes each byte in decimal with a blank after it, so that zeros and control codes can be read
// in a failure message. The loop variable is unsigned, which makes 0x84 come out as "132 " and not
// as a negative number.
std::string shown(const Bytes& key) {
  std::string out;
  for (unsigned char c : key) out += std::to_string(c) + " ";
  return out.empty() ? "(none)" : out;
}

void check(const KeyCase& k) {
  EXPECT_EQ(shown(decode_key(k.is_key_code, k.code)), shown(k.expected)) << k.name;
}

// The second byte is 58 + n: F1 gives 0 59 and F10 gives 0 68. Function keys above F10 give the
// empty key.
TEST(KeyDecoder, FunctionKeysAreCharacterZeroAndScanCodes59To68) {
  for (int n = 1; n <= 10; ++n) {
    Bytes key = decode_key(true, KEY_F(n));
    // An ASSERT and not an EXPECT, because the next lines index both bytes; a shorter key has to
    // end the test here.
    ASSERT_EQ(key.size(), 2u) << "F" << n;
    EXPECT_EQ(key[0], '\0');
    EXPECT_EQ(static_cast<int>(key[1]), 58 + n) << "F" << n;
  }
  EXPECT_EQ(decode_key(true, KEY_F(11)), "");
  EXPECT_EQ(decode_key(true, KEY_F(13)), "");  // Shift-F1 on xterm
}

TEST(KeyDecoder, CursorBlockGivesTheScanCodesOfThePcKeyboard) {
  // The length 2 is spelled out because a string built from the bare literal would end at its
  // leading zero and be empty. Find and Select share the codes of Home (G, 71) and End (O, 79).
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
  // Several inputs fall together into one byte: 10, 13 and KEY_ENTER all give 13, while 127, 8 and
  // KEY_BACKSPACE all give 8. Code that handles the decoded key therefore meets one form of each.
  const KeyCase cases[] = {
      {"KEY_ENTER", true, KEY_ENTER, "\r"}, {"CR", false, '\r', "\r"},
      {"LF (Ctrl-J)", false, '\n', "\r"},   {"KEY_BACKSPACE", true, KEY_BACKSPACE, "\b"},
      {"DEL byte", false, 127, "\b"},       {"Ctrl-H", false, 8, "\b"},
      {"Esc", false, 27, "\x1b"},
  };
  for (const auto& k : cases) check(k);
}

TEST(KeyDecoder, TypedCharactersBecomeTheirCodePage437Byte) {
  // Inputs are Unicode code points, results code page bytes: U+00E4 becomes 0x84. The mapping is
  // not one to one, as the micro sign and the Greek mu both become 0xE6. A character without a
  // byte gives the empty key, not a substitute.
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

// A pasted arrow must not be Esc, a pasted inverse circle Backspace, a pasted
// note Enter: every symbol that code page 437 keeps below 32 is dropped, and
// only a key that sends the control code itself gives it.
TEST(KeyDecoder, SymbolsOfTheControlCodesAreDroppedButTheKeysThatSendThemAreNot) {
  // Goes from the byte to its symbol and types that symbol: byte 27 is the left arrow U+2190,
  // which must give no key although the code page has a place for it.
  for (int b = 1; b < 32; ++b)
    EXPECT_EQ(shown(decode_key(false, static_cast<int>(cp437_to_unicode(b)))), "(none)")
        << "symbol of byte " << b << ": U+" << std::hex << static_cast<int>(cp437_to_unicode(b));
  for (int c = 1; c < 32; ++c) {
    Bytes key = decode_key(false, c);
    ASSERT_EQ(key.size(), 1u) << "control code " << c;
    // Each control code comes back as itself except 10, which becomes 13 like the other forms of
    // Enter.
    EXPECT_EQ(static_cast<int>(key[0]), c == '\n' ? '\r' : c);
  }
}

// One item as the reader delivers it: a key code or a single raw byte, not yet a whole character
// as in KeyCase.
struct Input {
  bool is_key_code;
  int code;
};
// Takes an int so that bytes from 0x80 up stay positive: 0xC3 is passed on as 195.
Input byte(int b) { return {false, b}; }
Input code(int c) { return {true, c}; }

// Feeds what the reader delivered, one at a time, and collects the keys.
std::vector<std::string> keys_of(const std::vector<Input>& inputs) {
  // Holds the begun character from one call to the next, so one object must serve the whole input.
  // A new one for each case keeps an unfinished character from leaking into the next case.
  KeyInput in;
  std::vector<std::string> keys;
  for (const Input& i : inputs) {
    Bytes key = decode_input(in, i.is_key_code, i.code);
    // An empty result means either that more bytes are needed or that the input was dropped;
    // neither counts as a key. Of C3 A4 the first byte adds nothing and the second adds "132 ".
    if (!key.empty()) keys.push_back(shown(key));
  }
  return keys;
}

TEST(KeyDecoder, TypedCharactersArePutTogetherFromTheirBytesWhereverTheReadsEnd) {
  using Keys = std::vector<std::string>;
  // The block shows the arithmetic: E2 96 88 carries 2, 0x16 and 8, which make U+2588 and thus
  // byte 219. Among the refused forms, E0 80 8D would work out to 13 and C0 9B to 27, control
  // codes that must not get in by a longer spelling.
  const struct {
    const char* name;
    std::vector<Input> inputs;
    Keys expected;
  } cases[] = {
      {"a umlaut", {byte(0xC3), byte(0xA4)}, {"132 "}},
      {"three umlauts back to back",
       {byte(0xC3), byte(0xA4), byte(0xC3), byte(0xB6), byte(0xC3), byte(0x9F)},
       {"132 ", "148 ", "225 "}},
      {"three bytes: the block", {byte(0xE2), byte(0x96), byte(0x88)}, {"219 "}},
      {"four bytes without a byte of their own, then a",
       {byte(0xF0), byte(0x9F), byte(0x98), byte(0x80), byte('a')},
       {"97 "}},
      {"plain characters and the real editing keys",
       {byte('a'), byte('\r'), byte(127), byte('\t'), byte(27)},
       {"97 ", "13 ", "8 ", "9 ", "27 "}},
      {"a pasted arrow is no Esc", {byte(0xE2), byte(0x86), byte(0x90), byte('a')}, {"97 "}},
      // A begun character that is broken off is dropped; what broke it counts.
      {"broken by a letter", {byte(0xC3), byte('a')}, {"97 "}},
      {"broken by Esc", {byte(0xC3), byte(27)}, {"27 "}},
      {"broken by a cursor key", {byte(0xC3), code(KEY_UP), byte(0xA4)}, {"0 72 "}},
      {"broken by the start of another", {byte(0xC3), byte(0xC3), byte(0xA4)}, {"132 "}},
      {"a key between characters", {code(KEY_F(1)), byte(0xC3), byte(0xBC)}, {"0 59 ", "129 "}},
      // Bytes that make no character give no key, least of all a control code.
      {"lone continuation bytes", {byte(0xA4), byte(0xBF), byte('a')}, {"97 "}},
      {"Enter in a longer form than its own", {byte(0xE0), byte(0x80), byte(0x8D)}, {}},
      {"Esc in two bytes", {byte(0xC0), byte(0x9B)}, {}},
      {"half of a UTF-16 pair", {byte(0xED), byte(0xA0), byte(0x80)}, {}},
      {"beyond Unicode", {byte(0xF4), byte(0x90), byte(0x80), byte(0x80)}, {}},
      {"bytes that begin nothing", {byte(0xF8), byte(0xFF), byte('a')}, {"97 "}},
  };
  for (const auto& c : cases) EXPECT_EQ(keys_of(c.inputs), c.expected) << c.name;
}

TEST(KeyDecoder, KeypadCornersAndCentreAreTheirDigits) {
  // These give the bare digit without a leading zero byte, so A1 is "7" and not the extended key
  // that KEY_HOME gives.
  const KeyCase cases[] = {
      {"A1", true, KEY_A1, "7"}, {"A3", true, KEY_A3, "9"}, {"B2", true, KEY_B2, "5"},
      {"C1", true, KEY_C1, "1"}, {"C3", true, KEY_C3, "3"},
  };
  for (const auto& k : cases) check(k);
}

TEST(KeyDecoder, KeysOfNoUseAreDropped) {
  // With n extra sequences the valid codes run from the base to base + n - 1, so base + n is the
  // first one that must be refused and not used as an index.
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
  // The position in the table is the code's offset from the base, so it is looked up here and the
  // table may be reordered without touching the tests.
  auto extra = extra_key_sequences();
  for (size_t i = 0; i < extra.size(); ++i)
    if (seq == extra[i].sequence) return decode_key(true, kExtraKeyCodeBase + static_cast<int>(i));
  // ADD_FAILURE records the failure and goes on, which a function with a return value needs; FAIL
  // would return without one. The leading Esc is cut off so that the message does not send it to
  // the terminal.
  ADD_FAILURE() << "sequence not registered: " << seq.substr(1);
  return "";
}

TEST(KeyDecoder, ApplicationKeypadSequencesArriveAsTheKeypadCharacters) {
  // The letters p to y stand for 0 to 9 in order: w is seven places after p and gives "7".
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
  // Different sequences may mean one key: [1~, [7~ and [H are all Home, and [11~, [[A and OP are
  // all F1.
  const struct {
    const char* seq;
    Bytes expected;
  } cases[] = {
      {"\033[1~", ext_key(scan::kHome)},
      {"\033[4~", ext_key(scan::kEnd)},
      {"\033[7~", ext_key(scan::kHome)},
      {"\033[8~", ext_key(scan::kEnd)},
      {"\033[H", ext_key(scan::kHome)},
      {"\033[F", ext_key(scan::kEnd)},
      {"\033[11~", key::F(1)},
      {"\033[15~", key::F(5)},
      {"\033[21~", key::F(10)},
      {"\033[[A", key::F(1)},
      {"\033OP", key::F(1)},
      {"\033[5~", ext_key(scan::kPgUp)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shown(decode_sequence(c.seq)), shown(c.expected)) << c.seq + 1;
}

// Each pair is compared once, by content and not by pointer. A repeated sequence would have two
// codes, and decode_sequence would only ever try the first.
TEST(KeyDecoder, ExtraSequencesAreDistinct) {
  auto extra = extra_key_sequences();
  for (size_t i = 0; i < extra.size(); ++i)
    for (size_t j = i + 1; j < extra.size(); ++j)
      EXPECT_STRNE(extra[i].sequence, extra[j].sequence) << i << " " << j;
}

}  // namespace
}  // namespace tb
