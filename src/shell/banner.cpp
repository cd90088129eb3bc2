#include "shell/banner.h"

#include "platform/screen.h"
#include "window/text.h"

namespace tb {

// Letter faces five columns wide ("M" seven, "T" six) in full blocks, each
// with its drop shadow drawn as a thin outline in the column to its right and
// the line below; one blank column between the letters.
const std::array<Bytes, kBannerLines>& banner_lines() {
  static const std::array<Bytes, kBannerLines> lines = {
      cp("   ██████┐  ███┐  ████┐  ██┐██┐ ██┐  ██┐ ████┐  █████┐ ██┐    ██┐     ███┐     "),
      cp("   └─██┌─┘ ██┌██┐ ██┌██┐ ██│██│ ███┐███│ ██┌██┐ ██┌──┘ ██│    ██│    ██┌██┐    "),
      cp("     ██│   ██│██│ ██│██│ ██│██│ ███████│ ████┌┘ ████┐  ██│    ██│    ██│██│    "),
      cp("     ██│   █████│ ████┌┘ ██│██│ ██┌█┌██│ ██┌██┐ ██┌─┘  ██│    ██│    ██│██│    "),
      cp("     ██│   ██┌██│ ██┌██┐ ██│██│ ██│└┘██│ ██│██│ ██│    ██│    ██│    ██│██│    "),
      cp("     ██│   ██│██│ ██│██│ └███┌┘ ██│  ██│ ████┌┘ █████┐ █████┐ █████┐ └███┌┘    "),
      cp("     └─┘   └─┘└─┘ └─┘└─┘  └──┘  └─┘  └─┘ └───┘  └────┘ └────┘ └────┘  └──┘     "),
  };
  return lines;
}

void draw_title_banner(Program& p) {
  const Palette& c = p.pal;
  set_text_colour(p.scr, c.red, c.light_grey);
  clear_screen(p.scr);
  const Bytes edge(80, cp("■")[0]);
  print_at(p, 1, 1, edge, c.white, c.green);
  print_at(p, 25, 1, edge, c.white, c.green);
  for (int i = 0; i < kBannerLines; ++i)
    print_at(p, 3 + i, 1, banner_lines()[static_cast<size_t>(i)], c.red, c.light_grey);
}

}  // namespace tb
