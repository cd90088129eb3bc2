#include "export/log_listing.h"

#include "files/change_log_line.h"
#include "files/fileops.h"
#include "platform/dosfs/dos_names.h"
#include "platform/error.h"

namespace tb {

namespace {

// Far longer than the longest entry (two headers of 255 characters each,
// every one a doubled quote in three bytes of UTF-8).
constexpr size_t kLongestEntry = size_t{64} * 1024;

}  // namespace

int list_change_log(FileAccess& f, const Bytes& log_path, const Bytes& file, const LogSink& sink) {
  int handle = -1;
  if (int e = f.fs.open_read(log_path, handle); e != 0) return e;
  const Bytes wanted = dos_upper(file);
  size_t number = 0;
  int error = 0;
  uint8_t next = 0;
  while ((error = f.fs.peek_byte(handle, next)) == 0) {
    std::string line;
    if ((error = f.fs.read_up_to(handle, "\n", "", kLongestEntry + 1, line)) != 0) break;
    if (f.fs.peek_byte(handle, next) == 0) f.fs.read_byte(handle, next);  // its line end
    ++number;
    ChangeEntry e;
    MonthClosing c;
    if (line.size() <= kLongestEntry && parse_change_entry(line, e)) {
      if (wanted.empty() || e.file == wanted) sink.entry(format_change_entry(e) + "\n");
    } else if (line.size() <= kLongestEntry && parse_closing_entry(line, c)) {
      if (wanted.empty() || c.file == wanted) sink.entry(format_closing_entry(c) + "\n");
    } else {
      sink.problem("Zeile " + std::to_string(number) + " ist kein Eintrag");
    }
  }
  close_all_files(f);
  return error == kInputPastEnd ? 0 : error;
}

int list_change_log(FileAccess& f, const Bytes& log_path, const Bytes& file, LogListing& out) {
  out = LogListing{};
  return list_change_log(f, log_path, file,
                         {[&](const std::string& line) { out.entries += line; },
                          [&](const std::string& problem) { out.problems.push_back(problem); }});
}

}  // namespace tb
