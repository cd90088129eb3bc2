/*
 * Draws two windows one below the other, waits for a key and turns its position in the key list
 * back into the character.
 */
#include "shell/menu.h"

#include "window/text.h"
#include "window/window.h"

namespace tb {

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
  // One close for each window opened above.
  close_window(p);
  close_window(p);
  // wait_key counts from 1, so "3" gives choice 3 and index 2.
  return kMenuKeys[static_cast<size_t>(choice - 1)];
}

}  // namespace tb
