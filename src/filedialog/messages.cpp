/*
 * Asks before a file is overwritten and tells the user when one cannot be opened.
 * open_for_replacing joins the two: leftover temporary files go first, then comes the question if
 * the file exists, then the opening.
 */
#include "filedialog/messages.h"

#include "files/fileops.h"
#include "platform/dos_names.h"
#include "state/program.h"
#include "window/text.h"
#include "window/window.h"

namespace tb {
namespace {

constexpr int kBlink = 16;

}  // namespace

Overwrite overwrite_confirmation(Program& p) {
  const int fg = p.pal.white;
  const int bg = p.pal.magenta;
  open_window(p, {14, 14, 9, 51}, {fg, bg, 3, p.pal.window_style});
  print_centred_in_window(p, 2, cp("Eine Datei mit diesem Namen"), fg, bg);
  print_centred_in_window(p, 4, cp("ist schon vorhanden."), fg, bg);
  print_centred_in_window(p, 6, cp("überschreiben ?  [J/N]"), fg, bg);
  p.plat.beep();
  int answer = wait_key(p, "JjNn");
  close_window(p);
  // The answer is the key's place in "JjNn": 1 and 2 are yes, 3 and 4 no.
  return answer <= 2 ? Overwrite::kAllowed : Overwrite::kRefused;
}

void file_error_message(Program& p) {
  // Blinking white in both colour modes; the window has no shadow.
  const int fg = p.pal.white + kBlink;
  const int bg = p.pal.red;
  open_window(p, {22, 1, 3, 79}, {fg, bg, 3, 0});
  print_centred_in_window(p, 1, cp("Falscher Dateiname oder Laufwerksfehler weiter mit ENTER"), fg,
                          bg);
  p.plat.beep();
  wait_key(p, "\r");
  close_window(p);
}

bool may_replace(Program& p, const Bytes& path) {
  // What saves killed in the middle left in the folder saved into.
  remove_stale_temp_files(p, path.substr(0, dos_name_start(path)));
  return !file_exists(p, path) || overwrite_confirmation(p) == Overwrite::kAllowed;
}

bool open_for_writing_told(Program& p, const Bytes& path, int& handle, DosFs::Replace replace) {
  // Cleared first, so an error left from earlier is not taken for one of this opening.
  p.io_error = 0;
  if (open_for_writing(p, path, handle, replace)) return true;
  close_all_files(p);
  file_error_message(p);
  return false;
}

bool open_for_replacing(Program& p, const Bytes& path, int& handle) {
  // After a refusal nothing is opened and no error message appears; the caller gets false in both
  // cases.
  return may_replace(p, path) && open_for_writing_told(p, path, handle);
}

}  // namespace tb
