#pragma once
// The start screen with the version window and the main menu.
#include <string_view>

#include "state/program.h"

namespace tb {

// The keys the main menu answers to; it ignores every other key.
inline constexpr std::string_view kMenuKeys = "1234";

// Shows the version window and the menu over the title banner, waits for one
// of kMenuKeys, closes both windows again and returns the key pressed.
char main_menu(Program& p);

}  // namespace tb
