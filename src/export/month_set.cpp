/*
 * Loads months one after another and goes on past a failure, so a single call reports every
 * unreadable file while the readable ones stay in their given order.
 */
#include "export/month_set.h"

#include "files/monthfile.h"
#include "platform/dos_names.h"
#include "platform/error_text.h"

namespace tb {

std::string read_problem(int error) {
  const char* words = error_words(error);
  return words ? words : "Lesefehler (" + error_text(error) + ")";
}

std::vector<std::string> read_months(FileAccess& f, const std::vector<MonthSource>& sources,
                                     std::vector<LoadedMonth>& out) {
  std::vector<std::string> problems;
  out.clear();
  out.reserve(sources.size());
  for (const MonthSource& s : sources) {
    // The record is read straight into its place in out; on an error pop_back removes it, so no
    // partly read month remains.
    LoadedMonth& m = out.emplace_back();
    m.name = s.name;
    m.file = s.path.substr(dos_name_start(s.path));
    if (int error = read_month_at(f, s.path, m.month); error != 0) {
      problems.push_back(s.name + ": " + read_problem(error));
      out.pop_back();
    }
  }
  return problems;
}

}  // namespace tb
