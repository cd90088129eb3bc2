#include "files/rescue_file.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "files/change_log.h"
#include "files/fileops.h"
#include "files/monthfile.h"
#include "platform/error.h"
#include "platform/signals.h"

namespace tb {
namespace {

constexpr int kLastRescueNumber = 999;
constexpr int kDosNameLength = 8;
constexpr int kFileNotFound = 53;

// A line the editor opened for a booking (appended or inserted) before its
// amount was typed: nothing of it is worth keeping.
bool empty_booking(const MonthRecord& m, int i) {
  return m.amount[i] == 0 && m.account[i] == 0 && m.day[i] == 0 && m.text[i].empty();
}

// The month as it can be read back and edited: empty lines left out, the
// running balances following the amounts. A balance out of range stops the
// recomputation where the editor stops it, so a refused booking comes back
// as the editor held it and is entered again.
MonthRecord tidied(const MonthRecord& m) {
  MonthRecord out = m;
  const int count = std::clamp<int>(m.count, 0, kMaxBookings);
  int kept = 0;
  for (int i = 1; i <= count; ++i) {
    if (empty_booking(m, i)) continue;
    ++kept;
    out.amount[kept] = m.amount[i];
    out.account[kept] = m.account[i];
    out.balance[kept] = m.balance[i];
    out.day[kept] = m.day[i];
    out.text[kept] = m.text[i];
  }
  out.count = static_cast<int16_t>(kept);
  for (int i = 1; i <= kept; ++i) {
    const int64_t balance = int64_t{out.balance[i - 1]} + out.amount[i];
    if (balance < 0 || balance > kHighestBalance) break;
    out.balance[i] = static_cast<int32_t>(balance);
  }
  return out;
}

// Existence test by opening for reading. Only "file not found" makes a name
// free; a file that is there but cannot be read is never replaced either.
bool name_taken(Program& p, const Bytes& path) {
  int handle = -1;
  const int error = p.plat.fs.open_read(path, handle);
  p.plat.fs.close_all();
  return error != kFileNotFound;
}

// Writes p.month under the first free rescue name in dir ("" or "C:\DATEN\").
Bytes write_in(Program& p, const Bytes& dir) {
  for (int n = 0; n <= kLastRescueNumber; ++n) {
    const Bytes path = dir + rescue_file_name(n);
    if (name_taken(p, path)) continue;
    NotedChanges changes;
    note_changes(p, path, changes);  // a free name: all of the month is new
    p.io_error = 0;
    int handle = -1;
    if (!open_for_writing(p, path, handle)) {
      // Something in the way of this name only (the next one may do), or of
      // every name, which costs no more than trying them.
      close_all_files(p);
      continue;
    }
    write_month_file(p, handle);
    const bool written = p.io_error == 0;
    // As with a save, the file appears under its name only when it is
    // complete; a failed write leaves nothing behind.
    // The file replaces no month, so a log that cannot be written must not
    // cost the bookings; they reach the log when the month is saved from it.
    const bool closed = written ? close_all_files_on_record(p, changes, LogFailure::kKeepsTheFiles)
                                : close_all_files(p);
    return written && closed ? path : "";
  }
  return "";
}

}  // namespace

Bytes rescue_file_name(int n) {
  const Bytes stem = "RETTUNG";
  if (n <= 0) return stem + ".TRM";
  const std::string number = std::to_string(n);
  const size_t room = kDosNameLength - std::min<size_t>(number.size(), kDosNameLength);
  return stem.substr(0, std::min(room, stem.size())) + number + ".TRM";
}

Bytes write_rescue_file(Program& p) {
  MonthRecord rescued = tidied(p.month);
  std::swap(p.month, rescued);
  const int16_t io_error = p.io_error;
  Bytes path;
  try {
    path = write_in(p, p.data_dir);
    if (path.empty() && !p.data_dir.empty()) path = write_in(p, "");
  } catch (const SystemError&) {
    // Nothing more can be done for the month; the program ends as it would have.
    path.clear();
  }
  std::swap(p.month, rescued);
  p.io_error = io_error;
  return path;
}

Bytes rescue_month(Program& p, int signal) {
  if (!p.month_changed || !rescues_month(signal)) return "";
  return write_rescue_file(p);
}

}  // namespace tb
