/*
 * Lists the change log as text in two readings: the first finds the saves that never reached their
 * file, the second hands the wanted lines to a sink as entries and the damaged ones as problems.
 * The collecting overload runs the streaming one with a sink that gathers into a LogListing.
 */
#include "export/log_listing.h"

#include "files/change_log_line.h"
#include "files/log_chain.h"
#include "platform/dosfs/dos_names.h"
#include "platform/error.h"

namespace tb {

int list_change_log(FileAccess& f, const Bytes& log_path, const MonthIdentity& wanted,
                    const LogSink& sink) {
  UnsavedLines unsaved;
  // Has to come first: whether a save reached its file shows in later lines or in the file itself.
  if (int e = unsaved_lines(f, log_path.substr(0, dos_name_start(log_path)), unsaved); e != 0)
    return e;
  return read_log_lines(f, log_path, [&](size_t number, std::string_view raw, std::string_view) {
    const LogLine l = parse_log_line(split_chained(raw).text);
    if (raw.size() > kLongestLogLine || l.kind == LogLine::Kind::kOther) {
      sink.problem("Zeile " + std::to_string(number) + " ist kein Eintrag");
      return;
    }
    // Comes after the damage test, so damaged lines are reported even when one file is wanted.
    if (!wanted.file.empty() && !wanted.matches(l.file(), l.host())) return;
    sink.entry(format_log_line(l) + (unsaved.contains(number) ? " (nicht gespeichert)" : "") +
               "\n");
  });
}

int list_change_log(FileAccess& f, const Bytes& log_path, const Bytes& file, LogListing& out) {
  out = LogListing{};
  return list_change_log(f, log_path, MonthIdentity{dos_upper(file), ""},
                         {[&](const std::string& line) { out.entries += line; },
                          [&](const std::string& problem) { out.problems.push_back(problem); }});
}

}  // namespace tb
