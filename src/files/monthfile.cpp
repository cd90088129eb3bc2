#include "files/monthfile.h"

#include "filedialog/entry_list.h"
#include "filedialog/file_dialog.h"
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

bool read_month_file(Program& p, int handle) {
  MonthRecord& m = p.month;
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

MonthRead read_month_at(Program& p, const Bytes& path) {
  p.io_error = 0;
  int handle = -1;
  if (!open_for_reading(p, path, handle)) {
    close_all_files(p);
    return MonthRead::Unreadable;
  }
  const bool fits = read_month_file(p, handle);
  close_all_files(p);
  if (fits) return MonthRead::Read;
  clear_month(p.month);
  return MonthRead::TooManyBookings;
}

void write_month_file(Program& p, int handle) {
  const MonthRecord& m = p.month;
  write_text_line(p, handle, m.firm);
  write_number_line(p, handle, m.start_page);
  write_text_line(p, handle, m.month_name);
  write_text_line(p, handle, m.year);
  write_number_line(p, handle, m.balance[0]);
  for (int k = 1; k <= m.count; ++k) {
    write_number_line(p, handle, m.amount[k]);
    write_number_line(p, handle, m.account[k]);
    write_number_line(p, handle, m.balance[k]);
    write_number_line(p, handle, m.day[k]);
    write_text_line(p, handle, m.text[k]);
  }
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
    if (read_month_at(p, path) == MonthRead::Read) {
      p.month_file_name = name;
      p.month_file_path = path;
      return true;
    }
    file_error_message(p);
  }
}

bool save_month(Program& p) {
  for (;;) {
    Bytes name = p.month_file_name;
    choose_file(p, 4, 4, kSaveMode, p.data_dir, kMonthFileType, name);
    if (name.empty()) return false;
    p.month_file_name = normalised_file_name(name, kMonthFileExtension);
    const Bytes path = p.data_dir + p.month_file_name;

    int handle = -1;
    if (!open_for_replacing(p, path, handle)) continue;
    write_month_file(p, handle);
    const bool written = p.io_error == 0;
    if (written) write_settings(p);
    // The new content replaces the old file only when it is closed; a failure
    // there leaves the old file as it was and the month still in memory.
    const bool closed = close_all_files(p);
    if (!written || !closed) {
      file_error_message(p);
      continue;
    }
    p.month_file_path = path;
    p.month_changed = false;
    return true;
  }
}

}  // namespace tb
