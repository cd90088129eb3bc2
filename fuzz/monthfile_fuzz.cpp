// The month file reader under any bytes. The record it leaves must be one the
// rest of the program can take: at most 999 bookings, nothing changed past the
// last one, no line end or Ctrl-Z inside a text, the same record again after
// a save and a new read, and neither the booking editor nor the printout may
// end the program with "System Fehler " over it.
#include <cstddef>
#include <cstdint>

#include "files/fileops.h"
#include "files/monthfile.h"
#include "fuzz_drive.h"
#include "print/statement.h"
#include "shell/workflows.h"

namespace tb::fuzz {
namespace {

const Bytes kInput = "C:\\KASSE\\M.TRM";
const Bytes kResaved = "C:\\KASSE\\R.TRM";

// Opens the month in the dialog (drive entry, parent entry, M.TRM), then moves
// through it, inserts, deletes, books and leaves without saving.
constexpr std::string_view kEditorKeys =
    "{Down}{Down}{Enter}"
    "{PgUp}{Up}{PgDn}{Down}{Del}{Up}{Up}{Ins}+7{Enter}{Enter}5{Enter}x{Enter}"
    "{F1}{Esc}{Esc}{PgUp}-3{Enter}{Enter}{Enter}{Enter}{End}{Del}-99999999{Enter}";

bool no_line_break(const Bytes& t) {
  return t.find('\r') == Bytes::npos && t.find('\x1a') == Bytes::npos;
}

void check_record(const MonthRecord& m, bool fits) {
  require(booking_count(m) <= kMaxBookings, "booking count outside 0..999");
  require(fits || booking_count(m) == kMaxBookings,
          "a refused file must have filled the record first");
  require(no_line_break(m.firm), "line end or Ctrl-Z in the firm name");
  require(m.month_name.find('\x1a') == Bytes::npos, "Ctrl-Z in the month name");
  require(m.year.find('\x1a') == Bytes::npos, "Ctrl-Z in the year");
  for (const Booking& b : m.bookings)
    require(no_line_break(b.text), "line end or Ctrl-Z in a booking text");
}

bool same_month(const MonthRecord& a, const MonthRecord& b) {
  if (a.firm != b.firm || a.start_page != b.start_page || a.month_name != b.month_name ||
      a.year != b.year || a.opening_balance != b.opening_balance)
    return false;
  return a.bookings == b.bookings;
}

// Month name and year are read as text fields (leading blanks skipped,
// quotes taken off, a comma ending the field) but written as whole lines; only
// a value without those characters can come back unchanged. The program itself
// only ever writes such values there.
bool header_texts_survive_a_save(const MonthRecord& m) {
  for (const Bytes* t : {&m.month_name, &m.year})
    if (t->find_first_of(",\"\r\n\t") != Bytes::npos || (!t->empty() && t->front() == ' '))
      return false;
  return true;
}

bool read_into(Program& p, const Bytes& path) {
  clear_month(p.month);
  p.io_error = 0;
  int h = -1;
  require(open_for_reading(p, path, h), "the input file cannot be opened");
  bool fits = read_month_file(p, h, p.month);
  close_all_files(p);
  return fits;
}

void check_input(const FuzzDrive& drive, std::string_view bytes) {
  drive.put("M.TRM", bytes);
  auto plat = drive.platform();
  Program p(*plat);
  prepare(p);

  bool fits = false;
  run_to_script_end(*plat, "", [&] { fits = read_into(p, kInput); });
  check_record(p.month, fits);
  if (!fits) return;

  // Nothing in the record may make the printout fail, for any printer type.
  for (int type = 0; type <= 4; ++type)
    (void)cash_statement(p.month, static_cast<PrinterType>(type));

  if (header_texts_survive_a_save(p.month)) {
    const MonthRecord first = p.month;
    run_to_script_end(*plat, "", [&] {
      p.io_error = 0;
      int h = -1;
      require(open_for_writing(p, kResaved, h), "cannot write the month back");
      write_month_file(p, h, p.month);
      require(close_all_files(p) && p.io_error == 0, "writing the month back failed");
      bool again = read_into(p, kResaved);
      require(again, "a written month does not fit when read again");
    });
    require(same_month(first, p.month), "a saved month reads back different");
    drive.remove("R.TRM");
  }
}

// The month through menu choice "2": the dialog, the booking screen and a few
// commands on whatever the file held.
void edit_input(const FuzzDrive& drive) {
  auto plat = drive.platform();
  Program p(*plat);
  prepare(p);
  plat->on_poll = [&] {
    const MonthRecord& m = p.month;
    require(p.windows.count >= 0 && p.windows.count <= 2, "more than two windows open");
    require(booking_count(m) <= kMaxBookings, "booking count outside 0..999 while editing");
  };
  run_to_script_end(*plat, kEditorKeys, [&] { existing_month_workflow(p); });
}

}  // namespace
}  // namespace tb::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const tb::fuzz::FuzzDrive drive;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tb::fuzz::check_input(drive, bytes);
  tb::fuzz::edit_input(drive);
  return 0;
}
