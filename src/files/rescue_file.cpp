#include "files/rescue_file.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "files/change_log.h"
#include "files/monthfile.h"
#include "platform/system_reason.h"

namespace tb {
namespace {

constexpr int kLastRescueNumber = 999;
constexpr int kDosNameLength = 8;

// A line the editor opened for a booking (appended or inserted) before its
// amount was typed: nothing of it is worth keeping.
bool empty_booking(const Booking& b) {
  return b.amount == 0 && b.account == 0 && b.day == 0 && b.text.empty();
}

// The month as it can be read back and edited: empty lines left out, the
// running balances following the amounts. A balance out of range stops the
// recomputation where the editor stops it, so a refused booking comes back
// as the editor held it and is entered again.
MonthRecord tidied(const MonthRecord& m) {
  MonthRecord out = m;
  std::erase_if(out.bookings, empty_booking);
  update_running_balances(out, 0);
  return out;
}

std::vector<Bytes> rescue_file_names() {
  std::vector<Bytes> names;
  for (int n = 0; n <= kLastRescueNumber; ++n) names.push_back(rescue_file_name(n));
  return names;
}

// Where a directory is for the user: its host path, or its DOS path when it
// could not be found.
std::string shown_dir(const DosFs::NewFile& out, const Bytes& dir) {
  return out.host_dir.empty() ? to_utf8(dir) : out.host_dir;
}

}  // namespace

Bytes rescue_file_name(int n) {
  const Bytes stem = "RETTUNG";
  if (n <= 0) return stem + ".TRM";
  const std::string number = std::to_string(n);
  const size_t room = kDosNameLength - std::min<size_t>(number.size(), kDosNameLength);
  return stem.substr(0, std::min(room, stem.size())) + number + ".TRM";
}

std::string write_rescue_file(FileAccess& f, const MonthRecord& month, const Bytes& month_dir,
                              const Moment& now) {
  const MonthRecord kept = tidied(month);
  const Bytes bytes = month_file_bytes(kept);
  std::vector<Bytes> dirs;
  if (!month_dir.empty()) dirs.push_back(month_dir);
  if (dirs.empty() || dirs[0] != f.fs.start_dir()) dirs.push_back(f.fs.start_dir());
  std::string failures;
  for (const Bytes& dir : dirs) {
    DosFs::NewFile out;
    if (f.fs.write_new_file(dir, rescue_file_names(), bytes, out) == 0) {
      put_new_file_on_record(f, out.dos_path, kept, now);
      return "tarumbello: Notsicherung des Monats in " + out.host_path;
    }
    if (!failures.empty()) failures += "; ";
    failures +=
        shown_dir(out, dir) + ": " + system_reason(out.sys_errno, ReasonOf::kFolderToSaveIn);
  }
  return "tarumbello: Notsicherung des Monats nicht möglich (" + failures + ")";
}

}  // namespace tb
