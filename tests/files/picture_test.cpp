#include "files/picture.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(Picture, FormatsTable) {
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

}  // namespace
}  // namespace tb
