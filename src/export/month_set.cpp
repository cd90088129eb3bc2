/*
 * Loads month files into LoadedMonth records and turns read errors into German messages.
 * read_months runs read_month_into over its sources and carries on past a failure;
 * read_closing_into is a separate step that adds the closing to a month already loaded.
 */
#include "export/month_set.h"

#include "files/change_log.h"
#include "files/monthfile.h"
#include "platform/dosfs/dos_names.h"
#include "platform/error_text.h"

namespace tb {

std::string read_problem(int error) {
  const char* words = error_words(error);
  return words ? words : "Lesefehler (" + error_text(error) + ")";
}

std::string read_month_into(FileAccess& f, const MonthSource& source,
                            std::vector<LoadedMonth>& out) {
  // Read in place at the end of out; a failed read takes the element off again, so m must not be
  // used after the pop_back.
  LoadedMonth& m = out.emplace_back();
  m.name = source.name;
  m.file = source.path.substr(dos_name_start(source.path));
  if (int error = read_month_at(f, source.path, m.month); error != 0) {
    out.pop_back();
    return source.name + ": " + read_problem(error);
  }
  return "";
}

void read_closing_into(FileAccess& f, const Bytes& path, LoadedMonth& lm,
                       const KnownClosings& known) {
  lm.closing = month_closing(f, path, known);
  if (!lm.closing) return;
  Sha256Digest now{};
  // A file whose digest can't be read counts as changed too.
  lm.changed_since_closing = file_digest(f, path, now) != 0 || now != lm.closing->sha256;
}

std::vector<std::string> read_months(FileAccess& f, const std::vector<MonthSource>& sources,
                                     std::vector<LoadedMonth>& out) {
  std::vector<std::string> problems;
  out.clear();
  out.reserve(sources.size());
  for (const MonthSource& s : sources)
    if (std::string problem = read_month_into(f, s, out); !problem.empty())
      problems.push_back(std::move(problem));
  return problems;
}

}  // namespace tb
