// --check: the months of a year checked against each other, the history of
// each in the change log beside it, and the statements' PDFs among them
// against the month files they name.

#include "cli/commands.h"
#include "cli/month_files.h"
#include "export/log_history.h"
#include "export/year_check.h"

namespace tb::cli {

int run_check(const Options& o, Io io) {
  CommandPlatform plat;
  FileAccess files{plat.fs};
  std::vector<LoadedMonth> months;
  std::vector<MonthFindings> findings;
  auto prove = [&](const LoadedMonth& m, const Bytes& path) {
    MonthHistory h = month_history(files, path, m.month);
    findings.push_back({std::move(h.lines), std::move(h.late), std::move(h.faults)});
  };
  // A year with a file that cannot be read cannot be checked.
  if (!read_named_months(plat, files, o.files, months, io.err, Closings::kRead, prove)) return 2;
  const YearCheck check = check_year(months, findings);
  io.out << check.report;
  return check.all_hold ? 0 : 1;
}

}  // namespace tb::cli
