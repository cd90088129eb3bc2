#include <gtest/gtest.h>

#include <string>

#include "shell/start_screen.h"

namespace tb {
namespace {

const uint8_t kBlock = 219;

bool face(int line, int col) {
  if (line < 0 || line >= kBannerLines || col < 0 || col >= kBannerWidth) return false;
  return static_cast<uint8_t>(
             banner_lines()[static_cast<size_t>(line)][static_cast<size_t>(col)]) == kBlock;
}

TEST(Banner, SevenLinesOf79AllowedCharacters) {
  const std::string allowed = cp(" █─│┌┐└┘");
  for (const Bytes& line : banner_lines()) {
    ASSERT_EQ(line.size(), 79u);
    for (char ch : line) EXPECT_NE(allowed.find(ch), std::string::npos) << to_utf8(line);
  }
}

TEST(Banner, FacesStayOnLinesOneToSixAfterThreeBlankColumns) {
  for (int l = 0; l < kBannerLines; ++l)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(banner_lines()[l][c], ' ') << l;
  for (int c = 0; c < kBannerWidth; ++c) EXPECT_FALSE(face(6, c)) << c;
  // The last column stays free, so no shadow would fall on column 80.
  for (int l = 0; l < kBannerLines; ++l) EXPECT_FALSE(face(l, kBannerWidth - 1));
}

// Every cell beside or under a face holds the piece of the thin outline that
// its neighbours call for, and nothing stands where no face casts a shadow.
TEST(Banner, ShadowsFollowTheFaces) {
  for (int l = 0; l < kBannerLines; ++l) {
    for (int c = 0; c < kBannerWidth; ++c) {
      if (face(l, c)) continue;
      bool left = face(l, c - 1), above = face(l - 1, c), diagonal = face(l - 1, c - 1);
      const char* want = " ";
      if (left && above)
        want = "┌";  // a shadow under a block turns down beside the next one
      else if (left)
        want = diagonal ? "│" : "┐";
      else if (above)
        want = diagonal ? "─" : "└";
      else if (diagonal)
        want = "┘";
      EXPECT_EQ(banner_lines()[l][c], cp(want)[0])
          << "line " << l + 1 << " column " << c + 1 << ": " << to_utf8(banner_lines()[l]);
    }
  }
}

// Ten letters, each a run of face columns of at most seven, with blank
// columns between them.
TEST(Banner, TenLetterCellsSeparatedByBlankColumns) {
  int letters = 0, width = 0;
  for (int c = 0; c <= kBannerWidth; ++c) {
    bool any = false;
    for (int l = 0; l < 6; ++l) any = any || face(l, c);
    if (any) {
      ++width;
    } else if (width > 0) {
      ++letters;
      EXPECT_GE(width, 5) << "letter " << letters;
      EXPECT_LE(width, 7) << "letter " << letters;
      for (int l = 0; l < kBannerLines; ++l)  // its shadow column, then the gap
        EXPECT_EQ(banner_lines()[l][c + 1], ' ') << "letter " << letters << " line " << l + 1;
      width = 0;
    }
  }
  EXPECT_EQ(letters, 10);
}

}  // namespace
}  // namespace tb
