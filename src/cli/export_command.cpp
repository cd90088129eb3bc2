// --export csv|journal: the bookings of month files for a spreadsheet or
// for hledger and ledger, on standard output.

#include "cli/commands.h"
#include "cli/month_files.h"
#include "export/calendar.h"
#include "export/csv_export.h"
#include "export/journal_export.h"

namespace tb::cli {

int run_export(const Options& o, Io io) {
  CommandPlatform plat;
  FileAccess files{plat.fs};
  std::vector<LoadedMonth> months;
  bool fine = read_named_months(plat, files, o.files, months, io.err);
  for (const LoadedMonth& m : months)
    for (const std::string& problem : date_problems(m.month)) {
      io.err << "tarumbello: " << m.name << ": " << problem << "\n";
      fine = false;
    }
  const bool csv = o.export_format == "csv";
  if (fine && !csv)
    for (const std::string& problem : journal_problems(months)) {
      io.err << "tarumbello: " << problem << "\n";
      fine = false;
    }
  // Nothing half: a file that cannot be exported leaves the output empty.
  if (!fine) return 1;
  io.out << (csv ? csv_export(months) : journal_export(months));
  return 0;
}

}  // namespace tb::cli
