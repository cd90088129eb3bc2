#include "files/monthfile.h"

#include "files/lineformat.h"

namespace tb {

bool read_month_file(FileAccess& f, int handle, MonthRecord& m) {
  read_whole_line(f, handle, m.firm);
  read_number_field(f, handle, m.start_page);
  read_text_field(f, handle, m.month_name);
  read_text_field(f, handle, m.year);
  read_number_field(f, handle, m.opening_balance);
  clear_bookings(m);
  while (!at_end_of_file(f, handle)) {
    // The record holds 999 bookings; a longer file would lose the rest
    // unnoticed at the next save, so it is refused as a whole.
    if (m.bookings.size() == kMaxBookings) return false;
    // A file that ends within a booking leaves the fields it no longer holds
    // 0 or empty.
    Booking& b = m.bookings.emplace_back();
    read_number_field(f, handle, b.amount);
    read_number_field(f, handle, b.account);
    read_number_field(f, handle, b.balance);
    read_number_field(f, handle, b.day);
    read_whole_line(f, handle, b.text);
  }
  return true;
}

int read_month_at(FileAccess& f, const Bytes& path, MonthRecord& m, Noting noting) {
  clear_month(m);
  f.io_error = 0;
  int handle = -1;
  if (int e = f.fs.open_read(path, handle); e != 0) {
    // Through the error policy, as every failed open goes.
    raise_error(f, e);
    close_all_files(f);
    return e;
  }
  if (noting == Noting::kForSave) f.fs.note_read(handle);
  const bool fits = read_month_file(f, handle, m);
  close_all_files(f);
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
  append_number_line(file, m.opening_balance);
  for (const Booking& b : m.bookings) {
    append_number_line(file, b.amount);
    append_number_line(file, b.account);
    append_number_line(file, b.balance);
    append_number_line(file, b.day);
    append_text_line(file, b.text);
  }
  return file;
}

void write_month_file(FileAccess& f, int handle, const MonthRecord& m) {
  if (int e = f.fs.write_bytes(handle, month_file_bytes(m)); e != 0) raise_error(f, e);
}

}  // namespace tb
