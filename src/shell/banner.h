#pragma once
// The title screen: TARUMBELLO in block letters between two rows of "■".
#include <array>

#include "state/program.h"

namespace tb {

constexpr int kBannerLines = 7;
constexpr int kBannerWidth = 79;

// The seven lines of the block letters, code page 437, 79 characters each.
const std::array<Bytes, kBannerLines>& banner_lines();

// Repaints the whole screen as the title screen, banner on rows 3 to 9.
void draw_title_banner(Program& p);

}  // namespace tb
