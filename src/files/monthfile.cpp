#include "files/monthfile.h"

#include "filedialog/entry_list.h"
#include "filedialog/file_dialog.h"
#include "files/change_log.h"
#include "files/fileops.h"
#include "files/lineformat.h"
#include "files/messages.h"
#include "files/settings.h"
#include "window/text.h"

namespace tb {
namespace {

const Bytes kMonthFileType = "TRM";
const Bytes kMonthFileExtension = ".TRM";

}  // namespace

bool read_month_file(Program& p, int handle) { return read_month_file(p, handle, p.month); }

bool read_month_file(Program& p, int handle, MonthRecord& m) {
  read_whole_line(p, handle, m.firm);
  read_number_field(p, handle, m.start_page);
  read_text_field(p, handle, m.month_name);
  read_text_field(p, handle, m.year);
  read_number_field(p, handle, m.balance[0]);
  m.count = 0;
  while (!at_end_of_file(p, handle)) {
    // The record holds 999 bookings; a longer file would lose the rest
    // unnoticed at the next save, so it is refused as a whole.
    if (m.count == kMaxBookings) return false;
    const int k = ++m.count;
    read_number_field(p, handle, m.amount[k]);
    read_number_field(p, handle, m.account[k]);
    read_number_field(p, handle, m.balance[k]);
    read_number_field(p, handle, m.day[k]);
    read_whole_line(p, handle, m.text[k]);
  }
  return true;
}

int read_month_at(Program& p, const Bytes& path, MonthRecord& m, Noting noting) {
  clear_month(m);
  p.io_error = 0;
  int handle = -1;
  if (int e = p.plat.fs.open_read(path, handle); e != 0) {
    // Through the error policy, as every failed open goes.
    raise_error(p, e);
    close_all_files(p);
    return e;
  }
  if (noting == Noting::kForSave) p.plat.fs.note_read(handle);
  const bool fits = read_month_file(p, handle, m);
  close_all_files(p);
  if (fits) return 0;
  clear_month(m);
  return kTooManyBookings;
}

Bytes month_file_bytes(const MonthRecord& m) {
  Bytes file;
  append_text_line(file, m.firm);
  append_number_line(file, m.start_page);
  append_text_line(file, m.month_name);
  append_text_line(file, m.year);
  append_number_line(file, m.balance[0]);
  for (int k = 1; k <= m.count; ++k) {
    append_number_line(file, m.amount[k]);
    append_number_line(file, m.account[k]);
    append_number_line(file, m.balance[k]);
    append_number_line(file, m.day[k]);
    append_text_line(file, m.text[k]);
  }
  return file;
}

void write_month_file(Program& p, int handle) {
  if (int e = p.plat.fs.write_bytes(handle, month_file_bytes(p.month)); e != 0) raise_error(p, e);
}

void draw_selection_background(Program& p, const Bytes& title, int fg, int bg) {
  Bytes top = title;
  if (top.size() < static_cast<size_t>(kCols)) top.resize(kCols, ' ');
  print_at(p, 1, 1, top, fg, bg);
  print_at(p, kRows, 1, Bytes(kCols, ' '), fg, bg);
  const Bytes cross = cp("┼");
  Bytes pattern;
  for (int c = 0; c < kCols; ++c) pattern += cross;
  for (int row = 2; row < kRows; ++row) print_at(p, row, 1, pattern, p.pal.black, p.pal.cyan);
}

bool choose_and_read_month(Program& p) {
  for (;;) {
    Bytes name;
    choose_file(p, 5, 14, kOpenMode, p.data_dir, kMonthFileType, name);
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
    file_error_message(p);
  }
}

namespace {

// The month into the open file, put in place of the old one only when the
// whole of it has been written, its changes are on record and the file there
// is still the one this program read or last wrote. False when it did not
// reach the disk; the old file is then as it was.
bool put_month_in_place(Program& p, int handle, const NotedChanges& changes) {
  write_month_file(p, handle);
  const bool written = p.io_error == 0;
  const bool closed = written ? close_all_files_on_record(p, changes, LogFailure::kFailsTheSave)
                              : close_all_files(p);
  return written && closed;
}

}  // namespace

bool save_month(Program& p) {
  for (;;) {
    Bytes name = p.month_file_name;
    choose_file(p, 4, 4, kSaveMode, p.data_dir, kMonthFileType, name);
    if (name.empty()) return false;
    p.month_file_name = normalised_file_name(name, kMonthFileExtension);
    const Bytes path = p.data_dir + p.month_file_name;

    NotedChanges changes;
    if (!note_changes(p, path, changes)) {
      file_error_message(p);
      continue;
    }
    int handle = -1;
    if (!open_for_replacing(p, path, handle, DosFs::Replace::IfUnchanged)) continue;
    if (!put_month_in_place(p, handle, changes)) {
      file_error_message(p);
      continue;
    }
    p.month_changed = false;  // on disk: a signal from now on has nothing to rescue
    write_settings(p);
    p.month_file_path = path;
    return true;
  }
}

}  // namespace tb
