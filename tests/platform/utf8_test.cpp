/*
 * Checks how UTF-8 is taken apart, over a whole string with next_utf8 and utf8_length and byte by
 * byte with decode_utf8, and how badly formed text is treated. A bad form counts as one unit and
 * must not swallow the byte that begins the next character. The last test carries the rule on to
 * the conversions into code page 437 and into DOS names, which refuse such text outright.
 */
#include "platform/cp437/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437/cp437.h"
#include "platform/dosfs/dos_names.h"

namespace tb {
namespace {

TEST(Utf8, NextCharacterAndHowManyBytesItTakes) {
  const struct {
    const char* name;
    std::string bytes;
    char32_t ch;
    size_t taken;
  } cases[] = {
      {"ASCII", "a~", U'a', 1},
      {"two bytes", "\xC3\xA4x", 0xE4, 2},
      {"the last of two bytes", "\xDF\xBF", 0x7FF, 2},
      {"the first of three", "\xE0\xA0\x80", 0x800, 3},
      {"three bytes", "\xE2\x82\xAC", 0x20AC, 3},
      {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
      {"the last character", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      // No UTF-8: the bytes of the bad form are passed, a byte that begins
      // the next character is not.
      {"a lone continuation byte",
       "\x80"
       "a",
       kNotUtf8, 1},
      {"C0 begins nothing", "\xC0\x80", kNotUtf8, 1},
      {"C1 begins nothing", "\xC1\x81", kNotUtf8, 1},
      {"F8 begins nothing", "\xF8\x80", kNotUtf8, 1},
      {"a longer form of Enter", "\xE0\x80\x8D", kNotUtf8, 3},
      {"a longer form of a umlaut", "\xE0\x83\xA4", kNotUtf8, 3},
      {"half of a UTF-16 pair", "\xED\xA0\x80", kNotUtf8, 3},
      {"past Unicode", "\xF4\x90\x80\x80", kNotUtf8, 4},
      {"broken off by a letter",
       "\xE2\x82"
       "A",
       kNotUtf8, 2},
      {"cut off at the end", "\xE2\x82", kNotUtf8, 2},
  };
  for (const auto& c : cases) {
    // The index goes in as the start and comes back just past what was read, so it equals the
    // number of bytes taken.
    size_t i = 0;
    EXPECT_EQ(static_cast<uint32_t>(next_utf8(c.bytes, i)), static_cast<uint32_t>(c.ch)) << c.name;
    EXPECT_EQ(i, c.taken) << c.name;
  }
}

TEST(Utf8, LengthCountsCharactersAndEachBadFormOnce) {
  EXPECT_EQ(utf8_length(""), 0u);
  // Nine bytes, but six characters: M, ä, r, z, the blank and the euro sign.
  EXPECT_EQ(utf8_length("M\xC3\xA4rz \xE2\x82\xAC"), 6u);
  // The three bytes of the overlong form count once, then the letter, then the lead byte cut off
  // at the end.
  EXPECT_EQ(utf8_length("\xE0\x80\x8D"
                        "a"
                        "\xC3"),
            3u);
}

TEST(Utf8, ByteByByteABrokenCharacterLeavesTheByteThatBrokeIt) {
  Utf8Decoder d;
  char32_t ch = 0;
  // The decoder keeps the begun character between calls; ch is looked at here only after kChar.
  EXPECT_EQ(decode_utf8(d, 0xE2, ch), Utf8Step::kMore);
  EXPECT_EQ(decode_utf8(d, 0x82, ch), Utf8Step::kMore);
  EXPECT_EQ(decode_utf8(d, 0xAC, ch), Utf8Step::kChar);
  EXPECT_EQ(ch, char32_t{0x20AC});
  EXPECT_EQ(decode_utf8(d, 0xC3, ch), Utf8Step::kMore);
  EXPECT_EQ(decode_utf8(d, 0xC3, ch), Utf8Step::kBroken);
  // The breaking byte is given again and begins a character of its own.
  EXPECT_EQ(decode_utf8(d, 0xC3, ch), Utf8Step::kMore);
  EXPECT_EQ(decode_utf8(d, 0xB6, ch), Utf8Step::kChar);
  EXPECT_EQ(ch, char32_t{0xF6});
  // A continuation byte with no character begun is kInvalid, unlike kBroken, where a begun
  // character was interrupted.
  EXPECT_EQ(decode_utf8(d, 0xB6, ch), Utf8Step::kInvalid);
}

TEST(Utf8, TextFromOutsideInALongerFormIsRefused) {
  Bytes out;
  EXPECT_TRUE(from_utf8("M\xC3\xA4rz", out));
  // The two bytes of ä become the single byte 0x84 of code page 437.
  EXPECT_EQ(out, "M\x84rz");
  for (const char* bad : {"\xC0\x80", "M\xE0\x83\xA4rz", "\xF8\x88\x80\x80\x80"})
    EXPECT_FALSE(from_utf8(bad, out)) << bad;
  // A host name in such a form is no DOS name of its own.
  EXPECT_EQ(dos_form_of_host_name("M\xC3\xA4RZ"), Bytes("M\x8ERZ"));
  // Nearly the same name as above, but its ä is spelled in three bytes; accepting it would give
  // two host names the same DOS name.
  EXPECT_EQ(dos_form_of_host_name("M\xE0\x83\xA4RZ"), std::nullopt);
}

}  // namespace
}  // namespace tb
