#pragma once
// The start screen: the title banner, TARUMBELLO in block letters between two
// rows of "■", and over it the version window and the main menu.
#include <array>
#include <string_view>

#include "state/palette.h"
#include "window/window.h"

namespace tb {

constexpr int kBannerLines = 7;
constexpr int kBannerWidth = 79;

// The seven lines of the block letters, code page 437, 79 characters each.
const std::array<Bytes, kBannerLines>& banner_lines();

// Repaints the whole screen as the title screen, banner on rows 3 to 9.
void draw_title_banner(Console& con, const Palette& pal);

// The keys the main menu answers to; it ignores every other key.
inline constexpr std::string_view kMenuKeys = "1234";

// Shows the version window and the menu over the title banner, waits for one
// of kMenuKeys, closes both windows again and returns the key pressed.
char main_menu(Console& con, const Palette& pal, const Bytes& version);

}  // namespace tb
