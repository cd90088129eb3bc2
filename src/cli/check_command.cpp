// --check: the months of a year checked against each other.

#include "cli/commands.h"
#include "cli/month_files.h"
#include "export/year_check.h"

namespace tb::cli {

int run_check(const Options& o, Io io) {
  CommandPlatform plat;
  FileAccess files{plat.fs};
  std::vector<LoadedMonth> months;
  // A year with a file that cannot be read cannot be checked.
  if (!read_named_months(plat, files, o.files, months, io.err, Closings::kRead)) return 2;
  const YearCheck check = check_year(months);
  io.out << check.report;
  return check.all_hold ? 0 : 1;
}

}  // namespace tb::cli
