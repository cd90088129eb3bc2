#include "filedialog/month_dialog.h"

#include "filedialog/entry_list.h"
#include "filedialog/file_dialog.h"
#include "filedialog/messages.h"
#include "files/change_log.h"
#include "files/monthfile.h"
#include "files/settings.h"
#include "window/text.h"

namespace tb {
namespace {

const Bytes kMonthFileType = "TRM";
const Bytes kMonthFileExtension = ".TRM";

}  // namespace

void draw_selection_background(Console& con, const Palette& pal, const Bytes& title, int fg,
                               int bg) {
  Bytes top = title;
  if (top.size() < static_cast<size_t>(kCols)) top.resize(kCols, ' ');
  print_at(con, 1, 1, top, fg, bg);
  print_at(con, kRows, 1, Bytes(kCols, ' '), fg, bg);
  const Bytes cross = cp("┼");
  Bytes pattern;
  for (int col = 0; col < kCols; ++col) pattern += cross;
  for (int row = 2; row < kRows; ++row) print_at(con, row, 1, pattern, pal.black, pal.cyan);
}

bool choose_and_read_month(Program& p) {
  for (;;) {
    Bytes name;
    choose_file(p, p, p.pal, 5, 14, FileDialogMode::kOpen, p.data_dir, kMonthFileType, name);
    if (name.empty()) {
      close_all_files(p);
      return false;
    }
    const Bytes path = p.data_dir + name;
    if (read_month_at(p, path, p.month, Noting::kForSave) == 0) {
      p.month_file_name = name;
      p.month_file_path = path;
      return true;
    }
    file_error_message(p, p.pal);
  }
}

namespace {

// The month into the open file, put in place of the old one only when the
// whole of it has been written, its changes are on record and the file there
// is still the one this program read or last wrote. False when it did not
// reach the disk; the old file is then as it was.
bool put_month_in_place(FileAccess& f, const MonthRecord& m, int handle,
                        const NotedChanges& changes) {
  write_month_file(f, handle, m);
  const bool written = f.io_error == 0;
  const bool closed = written ? close_all_files_on_record(f, changes) : close_all_files(f);
  return written && closed;
}

}  // namespace

bool save_month(Program& p) {
  for (;;) {
    Bytes name = p.month_file_name;
    choose_file(p, p, p.pal, 4, 4, FileDialogMode::kSave, p.data_dir, kMonthFileType, name);
    if (name.empty()) return false;
    p.month_file_name = normalised_file_name(name, kMonthFileExtension);
    const Bytes path = p.data_dir + p.month_file_name;

    if (!may_replace(p, p.pal, p, path)) continue;
    // Read after the answer, so that it is the file the save replaces.
    const NotedChanges changes = note_changes(p, path, p.month, p.plat.now());
    int handle = -1;
    if (!open_for_writing_told(p, p.pal, p, path, handle, DosFs::Replace::kIfUnchanged)) continue;
    if (!put_month_in_place(p, p.month, handle, changes)) {
      file_error_message(p, p.pal);
      continue;
    }
    p.month_changed = false;  // on disk: a signal from now on has nothing to rescue
    write_settings(p, p.pal, p, p);
    p.month_file_path = path;
    return true;
  }
}

// There is no way to give up: the month has been saved, and its settings must
// reach the file (a write-protected diskette can be freed meanwhile, a full
// disk emptied).
void write_settings(Console& con, const Palette& pal, FileAccess& f, const Settings& settings) {
  while (!write_settings_file(f, settings)) file_error_message(con, pal);
}

}  // namespace tb
