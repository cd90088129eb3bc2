#include "shell/start_screen.h"

#include "platform/terminal/screen.h"
#include "window/text.h"
#include "window/window.h"

namespace tb {
namespace {

constexpr int kMenuColumn = 4;  // of the menu lines in their window

}  // namespace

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

void draw_title_banner(Console& con, const Palette& pal) {
  set_text_colour(con.scr, pal.red, pal.light_grey);
  clear_screen(con.scr);
  const Bytes edge(80, cp("■")[0]);
  print_at(con, 1, 1, edge, pal.white, pal.green);
  print_at(con, 25, 1, edge, pal.white, pal.green);
  for (int i = 0; i < kBannerLines; ++i)
    print_at(con, 3 + i, 1, banner_lines()[static_cast<size_t>(i)], pal.red, pal.light_grey);
}

char main_menu(Console& con, const Palette& pal, const Bytes& version) {
  open_window(con, {11, 20, 3, 40}, {pal.yellow, pal.magenta, 3, pal.window_style});
  print_centred_in_window(con, 1, version, pal.yellow, pal.magenta);
  open_window(con, {14, 20, 9, 40}, {pal.yellow, pal.blue, 3, pal.window_style});
  print_in_window(con, 1, kMenuColumn, cp("1 = Neuen Monat anlegen"), pal.white, pal.blue);
  print_in_window(con, 3, kMenuColumn, cp("2 = Vorhandenen Monat bearbeiten"), pal.white, pal.blue);
  print_in_window(con, 5, kMenuColumn, cp("3 = Tarumbello ausdrucken"), pal.white, pal.blue);
  print_in_window(con, 7, kMenuColumn, cp("4 = Ende"), pal.white, pal.blue);
  int choice = wait_key(con, Bytes(kMenuKeys));
  close_window(con);
  close_window(con);
  return kMenuKeys[static_cast<size_t>(choice - 1)];
}

}  // namespace tb
