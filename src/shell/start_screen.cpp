#include "shell/start_screen.h"

#include "platform/screen.h"
#include "window/text.h"
#include "window/window.h"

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

char main_menu(Program& p) {
  const Palette& c = p.pal;
  open_window(p, {11, 20, 3, 40}, {c.yellow, c.magenta, 3, c.window_style});
  print_centred_in_window(p, 1, p.version, c.yellow, c.magenta);
  open_window(p, {14, 20, 9, 40}, {c.yellow, c.blue, 3, c.window_style});
  print_in_window(p, 1, 4, cp("1 = Neuen Monat anlegen"), c.white, c.blue);
  print_in_window(p, 3, 4, cp("2 = Vorhandenen Monat bearbeiten"), c.white, c.blue);
  print_in_window(p, 5, 4, cp("3 = Tarumbello ausdrucken"), c.white, c.blue);
  print_in_window(p, 7, 4, cp("4 = Ende"), c.white, c.blue);
  int choice = wait_key(p, Bytes(kMenuKeys));
  close_window(p);
  close_window(p);
  return kMenuKeys[static_cast<size_t>(choice - 1)];
}

}  // namespace tb
