/*
 * Runs the dialog as a loop: each round lists a directory, redraws the window and takes a typed
 * name or a picked entry. A directory, parent or drive entry changes the directory and starts the
 * next round; a picked file ends the loop in open mode and returns to the name field in save mode.
 * Browsing moves the current drive and directory, so both are noted at the start and set again
 * after the window closes.
 */
#include "filedialog/file_dialog.h"

#include <cstdlib>

#include "edit/line_editor.h"
#include "filedialog/dialog_frame.h"
#include "filedialog/dialog_texts.h"
#include "filedialog/dir_list.h"
#include "filedialog/drive_change.h"
#include "filedialog/list_selection.h"
#include "platform/dosfs/dos_names.h"
#include "platform/terminal/keys.h"
#include "window/text.h"
#include "window/window.h"

namespace tb {
namespace {

constexpr int kHeight = 16;
constexpr int kWidth = 31;
constexpr int kFrameStyle = 4;
constexpr size_t kHeadingWidth = 27;
constexpr int kNameLabelColumn = 2;  // "Name:" on window row 2
constexpr int kNameFirst = 8;
constexpr int kNameLast = 19;

// Keeps the end of a long path, where the directory's own name stands: of 30 characters the first
// three are cut.
Bytes heading(const Bytes& directory) {
  return directory.size() > kHeadingWidth ? directory.substr(directory.size() - kHeadingWidth)
                                          : directory;
}

void restore_drive(FileAccess& f, char drive, const Bytes& dir) {
  int e = f.fs.set_current_drive(drive);
  if (e != 0) raise_error(f, e);
  e = f.fs.change_dir(dir);
  if (e != 0) raise_error(f, e);
}

// Save mode: the name field. True when the user confirmed a name with Enter.
bool edit_name(Console& con, Bytes& name, const DialogColours& c) {
  using namespace dialog_text;
  dialog_border_text(con, 5, kNameHint, c);
  print_in_window(con, 2, kNameLabelColumn, kNameLabel, c.text, c.field);
  const WindowRecord& w = top_window(con);
  // Goes in as the keys that end the editing and comes back as the one that did.
  Bytes exit_keys = key::kEnter + key::kEsc;
  const EditField field{.row = w.top + 2,
                        .first = w.left + kNameFirst,
                        .last = w.left + kNameLast,
                        .fg = c.text,
                        .bg = c.field,
                        .chars = CharClass::kText};
  line_editor(con.plat, field, name, exit_keys, 1);
  if (exit_keys == key::kEnter && !name.empty()) {
    std::erase(name, ' ');
    return true;
  }
  // Esc, or Enter on an empty field, drops the name and sends the caller on to the list.
  name.clear();
  return false;
}

}  // namespace

Bytes select_file(Console& con, FileAccess& f, const FileDialogWindow& window, Bytes& directory,
                  const Bytes& filter, Bytes& name) {
  using namespace dialog_text;
  const DialogColours& c = window.colours;
  const auto mode = static_cast<FileDialogMode>(std::abs(window.style));
  const int shadow = window.style > 0 ? 2 : -2;

  const char home_drive = f.fs.current_drive();
  const Bytes home_dir = f.fs.current_dir(home_drive);
  // Must come before available_drives: an empty text is resolved to the current directory, and the
  // drive test moves C, D and E to their roots.
  directory = dialog_directory(f.fs, directory);
  const Bytes type = filter.empty() ? Bytes("*") : ascii_upper(filter);
  const AvailableDrives drives = available_drives(f, con.plat.equipment_flags());

  open_window(con, {window.top, window.left, kHeight, kWidth},
              {c.frame, c.field, kFrameStyle, shadow});
  for (;;) {
    // Comes before the heading is printed, because it may replace directory with a parent that can
    // be entered.
    EntryList entries = build_entry_list(f, directory, type);
    clear_window_inside(con);
    dialog_border_text(con, 2, kTitle, c);
    print_centred_in_window(con, 1, heading(directory), c.text, c.field);
    dialog_row_fill(con, 3, kSeparator, c.frame, c.field);
    if (mode == FileDialogMode::kSave && edit_name(con, name, c)) break;

    // Covers the whole of row 2, and with it the name field of save mode.
    print_centred_in_window(con, 2, kCancelRow, c.bar_text, c.bar);
    dialog_border_text(con, 5, kChooseHint, c);
    order_entry_list(entries);
    name = select_from_list(con, entries, c);
    if (name.empty()) break;

    // The parent entry also ends with "\", so it is tested before the sub-directories; otherwise
    // "..\" would be appended to the path.
    if (name == kParentEntry) {
      go_to_parent(directory);
      name.clear();
    } else if (name.back() == '\\') {
      go_to_sub_directory(directory, name);
      name.clear();
    } else if (name == kDriveEntry) {
      drive_change(con, f, drives, c, directory);
      name.clear();
    }
    // In save mode a picked file comes back into the name field.
    if (!name.empty() && mode != FileDialogMode::kSave) break;
  }
  close_window(con);
  restore_drive(f, home_drive, home_dir);
  return name;
}

Bytes choose_file(Console& con, FileAccess& f, const Palette& pal, int top, int left,
                  FileDialogMode mode, Bytes& directory, const Bytes& filter, Bytes& name) {
  // Save mode with a negative window style gives -2, which select_file splits again into mode 2
  // and shadow -2.
  const int style = static_cast<int>(mode) * (pal.window_style < 0 ? -1 : 1);
  return select_file(con, f, {top, left, palette_dialog_colours(pal), style}, directory, filter,
                     name);
}

}  // namespace tb
