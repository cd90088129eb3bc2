/*
 * Checks the conversion between code page 437 bytes and Unicode in both directions. Bytes go out
 * through to_utf8 and come back through cp or unicode_to_cp437, and the helpers build byte strings
 * from numbers and take single UTF-8 characters apart, so that results can be compared as codes.
 * The tests share no state.
 */
#include "platform/cp437/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace tb {
namespace {

Bytes codes(std::initializer_list<int> list) {
  Bytes b;
  for (int c : list) b += static_cast<char>(c);
  return b;
}

// Decodes a UTF-8 string that holds exactly one character.
char32_t single_code_point(const std::string& s) {
  // The step through uint8_t keeps a byte such as 0xE2 at 226 where char is signed; widened
  // directly it would become a huge value.
  auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<uint8_t>(s[i])); };
  switch (s.size()) {
    case 1:
      return b(0);
    case 2:
      return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    case 3:
      // ☺ is E2 98 BA: 0x2 << 12 | 0x18 << 6 | 0x3A gives 0x263A.
      return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    default:
      // No Unicode character has this value, so an empty or longer string fails the comparison.
      return 0xFFFFFFFF;
  }
}

TEST(Cp437, EveryCodeRoundTripsThroughUtf8) {
  for (int c = 1; c < 256; ++c) {
    std::string shown = to_utf8(Bytes(1, static_cast<char>(c)));
    char32_t u = single_code_point(shown);
    EXPECT_EQ(u, cp437_to_unicode(static_cast<uint8_t>(c))) << c;
    EXPECT_EQ(unicode_to_cp437(u), c)
        << "code " << c << " shown as U+" << std::hex << static_cast<uint32_t>(u);
  }
  // Code 0 shows as a blank, which reads back as the blank.
  EXPECT_EQ(to_utf8(Bytes(1, '\0')), " ");
}

TEST(Cp437, ControlCodesShowAsTheirSymbols) {
  Bytes low;
  for (int c = 1; c < 32; ++c) low += static_cast<char>(c);
  EXPECT_EQ(to_utf8(low), "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼");
  EXPECT_EQ(to_utf8(Bytes(1, '\x7f')), "⌂");
}

TEST(Cp437, BoxAndBlockCharacters) {
  EXPECT_EQ(cp("╔═╤╗║│╟─┼╢╚╧╝"),
            codes({201, 205, 209, 187, 186, 179, 199, 196, 197, 182, 200, 207, 188}));
  EXPECT_EQ(cp("█▀▄▒░▓■"), codes({219, 223, 220, 177, 176, 178, 254}));
  EXPECT_EQ(to_utf8(codes({201, 205, 187, 219, 223, 220, 177})), "╔═╗█▀▄▒");
}

TEST(Cp437, GermanCharacters) {
  EXPECT_EQ(cp("ÄÖÜäöüß"), codes({142, 153, 154, 132, 148, 129, 225}));
  EXPECT_EQ(cp("°²ⁿµ"), codes({248, 253, 252, 230}));
  // The escape ends at "r", which is no hex digit, leaving 0x81 (129, ü).
  EXPECT_EQ(cp("Kassenabrechnung für :"), Bytes("Kassenabrechnung f\x81r :"));
  EXPECT_EQ(to_utf8(codes({142, 153, 154, 132, 148, 129, 225})), "ÄÖÜäöüß");
}

TEST(Cp437, TypedLookAlikes) {
  EXPECT_EQ(unicode_to_cp437(U'μ'), 230);  // Greek mu for the micro sign
  EXPECT_EQ(unicode_to_cp437(U'β'), 225);  // Greek beta for sharp s
}

// -1 lies outside 0 to 255, so it cannot be mistaken for a code.
TEST(Cp437, CharactersOutsideTheCodePage) {
  for (char32_t u : {U'€', U'ø', U'Ł', U'\u2603'})
    EXPECT_EQ(unicode_to_cp437(u), -1) << std::hex << static_cast<uint32_t>(u);
}

}  // namespace
}  // namespace tb
