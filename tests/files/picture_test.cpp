/*
 * Checks the conversions between whole numbers and text in both directions: numbers laid out by a
 * picture or in numeric form, and digits read back from files and typed fields. The cases are
 * independent tables with no shared state.
 */
#include "files/picture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace tb {
namespace {

TEST(Picture, FormatsTable) {
  // With ".##" the value counts hundredths: 12345 becomes 123.45, padded on the left to the
  // picture's ten characters. A comma in the picture groups the digits by thousands. A number too
  // wide keeps all its digits and gets a % in front, so the result is longer than the picture.
  struct Case {
    const char* pic;
    int64_t value;
    const char* out;
  } cases[] = {
      {"######,.##", 0, "      0.00"},
      {"######,.##", 12345, "    123.45"},
      {"######,.##", 99999999, "999,999.99"},
      {"######,.##", 999999999, "%9,999,999.99"},
      {"#######,.##", 1234567, "  12,345.67"},
      {"######.##", 123456789, "%1234567.89"},
      {"#######.##", 5, "      0.05"},
      {"####", 3, "   3"},
      {"#### ", 29, "  29 "},
      {"##", 7, " 7"},
      {"#######", 9999999, "9999999"},
      {"###", 1000, "%1000"},
      {"#########", 0, "        0"},
  };
  for (const auto& c : cases) EXPECT_EQ(picture(c.pic, c.value), c.out) << c.pic << " " << c.value;
}

TEST(Picture, NumericForm) {
  EXPECT_EQ(numeric_form(24), " 24 ");
  EXPECT_EQ(numeric_form(0), " 0 ");
  EXPECT_EQ(numeric_form(-199), "-199 ");
}

// A number read from a file stops at the first character that is no digit;
// a typed digits field counts every digit in it, the blanks of an amount
// shown there before left out.
TEST(DigitsBack, FileNumbersAndTypedFields) {
  const struct {
    const char* text;
    int64_t file, typed;
  } cases[] = {
      {"", 0, 0},   {"42", 42, 42},       {" 3", 0, 3},  {"1 2", 1, 12}, {"-7", -7, 7},
      {"+5", 5, 5}, {"12ab34", 12, 1234}, {"abc", 0, 0}, {"--1", 0, 1},  {"007", 7, 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(number_value(c.text, -1000, 1000), c.file) << '"' << c.text << '"';
    EXPECT_EQ(digits_value(c.text), c.typed) << '"' << c.text << '"';
  }
  // Far more digits than 64 bits can hold end at the nearer limit instead of wrapping.
  EXPECT_EQ(number_value("99999999999999999999999", -1000, 1000), 1000);
  EXPECT_EQ(number_value("-99999999999999999999999", -1000, 1000), -1000);
}

TEST(DigitsBack, LeadingDigitsStopAtTheirCountAndAreHeldAtTheLimit) {
  EXPECT_EQ(leading_digits("12345x", 3).value, 123);
  EXPECT_EQ(leading_digits("12345x", 3).count, 3u);
  EXPECT_EQ(leading_digits("12345x").count, 5u);
  // A count of 0 tells a text without leading digits from one that really holds a zero.
  EXPECT_EQ(leading_digits("x1").count, 0u);
  EXPECT_EQ(leading_digits("98765", 10, 1000).value, 1000);
  EXPECT_EQ(leading_digits(std::string(40, '9')).value, std::numeric_limits<int64_t>::max());
}

}  // namespace
}  // namespace tb
