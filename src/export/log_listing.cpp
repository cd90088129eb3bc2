/*
 * Reads the whole log into memory, then parses it line by line: entries that match are formatted
 * anew, damaged lines become problems with their line number, and the listing goes on.
 */
#include "export/log_listing.h"

#include "files/change_log_line.h"
#include "files/fileops.h"
#include "platform/dos_names.h"

namespace tb {

int list_change_log(FileAccess& f, const Bytes& log_path, const Bytes& file, LogListing& out) {
  out = LogListing{};
  int handle = -1;
  if (int e = f.fs.open_read(log_path, handle); e != 0) return e;
  std::string text;
  const int read = f.fs.read_up_to(handle, "", "", text.max_size(), text);
  close_all_files(f);
  if (read != 0) return read;

  const Bytes wanted = dos_upper(file);
  size_t number = 0;
  // A last line without a line end still counts, and a final one adds no empty line: "a\nb" and
  // "a\nb\n" both give two.
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + at, end - at);
    at = end + 1;
    ++number;
    ChangeEntry e;
    if (!parse_change_entry(line, e)) {
      out.problems.push_back("Zeile " + std::to_string(number) + " ist kein Eintrag");
      continue;
    }
    if (wanted.empty() || e.file == wanted) out.entries += format_change_entry(e) + "\n";
  }
  return 0;
}

}  // namespace tb
