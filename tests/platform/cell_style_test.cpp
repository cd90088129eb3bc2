#include "platform/terminal/cell_style.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace tb {
namespace {

constexpr uint8_t attr(int fg, int bg, bool blink = false) {
  return static_cast<uint8_t>(fg + 16 * bg + (blink ? 128 : 0));
}

std::string shown(const CellStyle& s) {
  return "pair " + std::to_string(s.pair) + " (" + std::to_string(s.fg) + " on " +
         std::to_string(s.bg) + ")" + (s.bold ? " bold" : "") + (s.blink ? " blink" : "") +
         (s.reverse ? " reverse" : "");
}

TEST(CellStyle, DepthFromWhatTheTerminalReports) {
  EXPECT_EQ(colour_depth(false, 0, 0), ColourDepth::kMonochrome);
  EXPECT_EQ(colour_depth(true, 8, 64), ColourDepth::kEight);
  EXPECT_EQ(colour_depth(true, 16, 256), ColourDepth::kSixteen);
  EXPECT_EQ(colour_depth(true, 256, 32767), ColourDepth::kSixteen);
  // Sixteen colours, but too few pairs for every combination: bold instead.
  EXPECT_EQ(colour_depth(true, 16, 64), ColourDepth::kEight);
  EXPECT_EQ(colour_depth(true, 256, 127), ColourDepth::kEight);
}

TEST(CellStyle, AttributesOnTerminalsOfEachDepth) {
  constexpr auto kMono = ColourDepth::kMonochrome;
  constexpr auto k8 = ColourDepth::kEight;
  constexpr auto k16 = ColourDepth::kSixteen;
  const struct {
    const char* name;
    uint8_t attr;
    ColourDepth depth;
    int pairs;
    CellStyle style;
  } cases[] = {
      // Light grey on black is the terminal's own pair, at every depth.
      {"light grey on black", attr(7, 0), k16, 32767, {0, 7, 0, false, false, false}},
      {"light grey on black, 8", attr(7, 0), k8, 64, {0, 7, 0, false, false, false}},
      {"white on black, 8: bold on pair 0", attr(15, 0), k8, 64, {0, 7, 0, true, false, false}},
      {"white on black, 16", attr(15, 0), k16, 256, {15, 15, 0, false, false, false}},
      // DOS colours to ANSI: blue 1 is 4, cyan 3 is 6, red 4 is 1, brown 6 is 3.
      {"black on black", attr(0, 0), k8, 64, {1, 0, 0, false, false, false}},
      {"blue on black", attr(1, 0), k8, 64, {2, 4, 0, false, false, false}},
      {"brown on black", attr(6, 0), k8, 64, {7, 3, 0, false, false, false}},
      {"black on blue: the pairs close up behind 7",
       attr(0, 1),
       k8,
       64,
       {8, 0, 4, false, false, false}},
      {"white on blue, 8", attr(15, 1), k8, 64, {15, 7, 4, true, false, false}},
      {"white on blue, 16", attr(15, 1), k16, 256, {31, 15, 4, false, false, false}},
      {"yellow on blue, 16", attr(14, 1), k16, 256, {30, 11, 4, false, false, false}},
      {"light grey on red, 16", attr(7, 4), k16, 256, {71, 7, 1, false, false, false}},
      {"cyan on magenta, 8", attr(3, 5), k8, 64, {43, 6, 5, false, false, false}},
      // The last combination fits the 64 pairs of an 8-colour terminal.
      {"white on light grey, 8", attr(15, 7), k8, 64, {63, 7, 7, true, false, false}},
      {"white on light grey, 16", attr(15, 7), k16, 128, {127, 15, 7, false, false, false}},
      {"blinking white on red", attr(15, 4, true), k16, 256, {79, 15, 1, false, true, false}},
      {"blinking light grey on black", attr(7, 0, true), k8, 64, {0, 7, 0, false, true, false}},
      // A terminal with too few pairs shows the cell in its own colours.
      {"too few pairs", attr(0, 1), k8, 8, {0, 7, 0, false, false, false}},
      {"too few pairs, bold stays", attr(15, 1), k8, 8, {0, 7, 0, true, false, false}},
      {"the last pair there is", attr(6, 0), k8, 8, {7, 3, 0, false, false, false}},
      // No colours: reverse where the background is the brighter, bold for bright.
      {"mono light grey on black", attr(7, 0), kMono, 0, {0, 7, 0, false, false, false}},
      {"mono black on light grey", attr(0, 7), kMono, 0, {0, 7, 0, false, false, true}},
      {"mono white on light grey", attr(15, 7), kMono, 0, {0, 7, 0, true, false, false}},
      {"mono dark grey on blue", attr(8, 1), kMono, 0, {0, 7, 0, true, false, true}},
      {"mono white on blue", attr(15, 1), kMono, 0, {0, 7, 0, true, false, false}},
      {"mono blinking", attr(15, 0, true), kMono, 0, {0, 7, 0, true, true, false}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shown(cell_style(c.attr, c.depth, c.pairs)), shown(c.style)) << c.name;
}

// Every combination has a pair of its own, and pair 0 only light grey on black
// (and, on 8 colours, white on black in bold): no two cells of different
// colours share a pair.
TEST(CellStyle, EveryCombinationHasAPairOfItsOwn) {
  for (auto [depth, pairs, kinds] :
       {std::tuple{ColourDepth::kEight, 64, 8}, std::tuple{ColourDepth::kSixteen, 128, 16}}) {
    std::set<int> used;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < kinds; ++fg) {
        CellStyle s = cell_style(attr(fg, bg), depth, pairs);
        if (fg == 7 && bg == 0) {
          EXPECT_EQ(s.pair, 0);
          continue;
        }
        EXPECT_TRUE(s.pair > 0 && s.pair < pairs) << fg << " on " << bg << ": " << shown(s);
        EXPECT_TRUE(used.insert(s.pair).second) << fg << " on " << bg << ": " << shown(s);
      }
    EXPECT_EQ(static_cast<int>(used.size()), pairs - 1);
  }
}

}  // namespace
}  // namespace tb
