/*
 * Puts two modal questions on the screen and builds the steps of opening a file for writing on
 * them. Each window is opened, filled, announced with a beep and closed again once an accepted key
 * arrives. The caller first settles whether the name may be used, then opens the file; a refusal
 * ends the sequence before any open is tried.
 */
#include "filedialog/messages.h"

#include "files/fileops.h"
#include "platform/dosfs/dos_names.h"
#include "window/text.h"
#include "window/window.h"

namespace tb {
namespace {

constexpr int kBlink = 16;

}  // namespace

Overwrite overwrite_confirmation(Console& con, const Palette& pal) {
  const int fg = pal.white;
  const int bg = pal.magenta;
  open_window(con, {14, 14, 9, 51}, {fg, bg, 3, pal.window_style});
  print_centred_in_window(con, 2, cp("Eine Datei mit diesem Namen"), fg, bg);
  print_centred_in_window(con, 4, cp("ist schon vorhanden."), fg, bg);
  print_centred_in_window(con, 6, cp("überschreiben ?  [J/N]"), fg, bg);
  con.plat.beep();
  int answer = wait_key(con, "JjNn");
  close_window(con);
  // Answers count by their place in "JjNn", from 1: J and j give 1 and 2 and allow, N and n give 3
  // and 4 and refuse. Reordering the string changes the meaning.
  return answer <= 2 ? Overwrite::kAllowed : Overwrite::kRefused;
}

void file_error_message(Console& con, const Palette& pal) {
  // Blinking white in both colour modes; the window has no shadow.
  const int fg = pal.white + kBlink;
  const int bg = pal.red;
  open_window(con, {22, 1, 3, 79}, {fg, bg, 3, 0});
  print_centred_in_window(con, 1, cp("Falscher Dateiname oder Laufwerksfehler weiter mit ENTER"),
                          fg, bg);
  con.plat.beep();
  wait_key(con, "\r");
  close_window(con);
}

bool may_replace(Console& con, const Palette& pal, FileAccess& f, const Bytes& path) {
  // What saves killed in the middle left in the folder saved into.
  remove_stale_temp_files(f, path.substr(0, dos_name_start(path)));
  // The question appears only when the file exists; a new name passes without a window.
  return !file_exists(f, path) || overwrite_confirmation(con, pal) == Overwrite::kAllowed;
}

bool open_for_writing_told(Console& con, const Palette& pal, FileAccess& f, const Bytes& path,
                           int& handle, DosFs::Replace replace) {
  // Cleared first, so that an error left by earlier work is not taken for one of this open.
  f.io_error = 0;
  if (open_for_writing(f, path, handle, replace)) return true;
  close_all_files(f);
  file_error_message(con, pal);
  return false;
}

bool open_for_replacing(Console& con, const Palette& pal, FileAccess& f, const Bytes& path,
                        int& handle) {
  return may_replace(con, pal, f, path) && open_for_writing_told(con, pal, f, path, handle);
}

}  // namespace tb
