// The change log reader under any bytes: every line it takes for an entry
// or a saved state, written again, reads back as the same line; listing
// the log, finding the saves that never reached their file and proving a
// month's history over it never end the program; and a line the program
// appends to it never breaks a chain that held before.
#include <cstddef>
#include <cstdint>
#include <string>

#include "export/log_history.h"
#include "export/log_listing.h"
#include "files/change_log.h"
#include "files/log_chain.h"
#include "files/monthfile.h"
#include "fuzz_drive.h"

namespace tb::fuzz {
namespace {

const Bytes kLog = "C:\\KASSE\\KASSEBUC.LOG";
const Bytes kMonth = "C:\\KASSE\\MAI26.TRM";

// The chain over the log's bytes as the checker reads them.
size_t first_break(std::string_view log) {
  ChainCheck chain;
  while (!log.empty()) {
    const size_t end = log.find('\n');
    chain.line(log.substr(0, end), end == std::string_view::npos ? "" : "\n");
    log.remove_prefix(end == std::string_view::npos ? log.size() : end + 1);
  }
  return chain.first_break();
}

void lines_read_back(std::string_view log) {
  while (!log.empty()) {
    const size_t end = log.find('\n');
    const LogLine l = parse_log_line(split_chained(log.substr(0, end)).text);
    log.remove_prefix(end == std::string_view::npos ? log.size() : end + 1);
    // (A character the line shows as another, a NUL as a blank, reads back
    // as that other one; the line itself stays the same.)
    if (l.kind == LogLine::Kind::kEntry) {
      const std::string line = format_change_entry(l.entry);
      ChangeEntry again;
      require(parse_change_entry(line, again) && format_change_entry(again) == line,
              "an entry does not read back as written");
    } else if (l.kind == LogLine::Kind::kState) {
      const std::string line = format_saved_state(l.state);
      SavedState again;
      require(parse_saved_state(line, again) && format_saved_state(again) == line,
              "a saved state does not read back as written");
    }
  }
}

void check_input(const FuzzDrive& drive, std::string_view bytes) {
  drive.put("KASSEBUC.LOG", bytes);
  auto plat = drive.platform();
  FileAccess f{plat->fs};
  lines_read_back(bytes);

  LogListing listing;
  require(list_change_log(f, kLog, "", listing) == 0, "the log cannot be listed");
  MonthRecord m;
  require(read_month_at(f, kMonth, m) == 0, "the month cannot be read");
  const MonthHistory h = month_history(f, kMonth, m);
  require(h.log_found, "the log beside the month was not found");
  require(h.first_recorded.empty() || h.first_recorded.size() == m.bookings.size(),
          "a first record for a booking that is not there");

  const size_t before = first_break(bytes);
  require(append_to_change_log(f, kLog, "2026-05-31 17:42:05 MAI26.TRM Kopf\n") == 0,
          "the log cannot be appended to");
  const std::string after = drive.get("KASSEBUC.LOG");
  require(after.starts_with(bytes), "the append changed what was there");
  require(before != 0 || first_break(after) == 0, "an append broke a chain that held");
}

}  // namespace
}  // namespace tb::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const tb::fuzz::FuzzDrive drive;
  static const bool files_ready = [] {
    drive.put(
        "MAI26.TRM",
        "Verein\r\n 1 \r\nMai\r\n2026\r\n 10000 \r\n 500 \r\n 0 \r\n 10500 \r\n 2 \r\nSpende\r\n");
    return true;
  }();
  (void)files_ready;
  tb::fuzz::check_input(drive, std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
