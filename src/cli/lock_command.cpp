// --lock: months closed for good ("festschreiben"), each only when the year
// check finds nothing wrong with any of them.
#include <sys/stat.h>

#include <cerrno>

#include "cli/commands.h"
#include "cli/month_files.h"
#include "export/year_check.h"
#include "files/change_log.h"
#include "platform/system_reason.h"

namespace tb::cli {
namespace {

// The file's write permission taken away, so that other programs (an editor)
// leave it be too. The program itself never writes a closed month whatever
// the permission bits say, so this is no part of the closing.
std::string without_write_permission(const std::string& host_path) {
  struct stat st {};
  if (::stat(host_path.c_str(), &st) != 0 || ::chmod(host_path.c_str(), st.st_mode & 07555) != 0)
    return system_reason(errno);
  return "";
}

bool refused(const YearCheck& check, const std::vector<LoadedMonth>& months, Output& err) {
  if (check.all_hold) return false;
  for (size_t i = 0; i < months.size(); ++i)
    if (!check.months[i].holds)
      err << "tarumbello: " << months[i].name << ": " << check.months[i].findings << "\n";
  for (const std::string& month : check.missing) err << "tarumbello: " << month << " fehlt\n";
  err << "tarumbello: nichts festgeschrieben\n";
  return true;
}

}  // namespace

int run_lock(const Options& o, Io io) {
  CommandPlatform plat;
  FileAccess files{plat.fs};
  std::vector<LoadedMonth> months;
  // Refused for whatever --check finds, its history too.
  MonthProofs proofs;
  if (!read_named_months(
          plat, files, o.files, months, io.err, Closings::kRead,
          [&](const LoadedMonth& m, const Bytes& path) { proofs.prove(plat, files, m, path); },
          proofs.known_closings(plat, files))) {
    io.err << "tarumbello: nichts festgeschrieben\n";
    return 2;
  }
  if (refused(check_year(months, proofs.findings), months, io.err)) return 1;
  int status = 0;
  for (size_t i = 0; i < months.size(); ++i) {
    const LoadedMonth& lm = months[i];
    if (lm.closing) {
      io.out << lm.name << " schon " << closed_on(*lm.closing) << "\n";
      continue;
    }
    // Taken anew: a path through the spare drive holds only until the next folder.
    const Bytes path = plat.dos_path(o.files[i]);
    MonthClosing closing;
    std::string why;
    if (path.empty() || put_closing_on_record(files, path, plat.now(), closing, &why) != 0) {
      io.err << "tarumbello: " << lm.name << ": nicht festgeschrieben ("
             << (why.empty() ? "nicht gefunden" : shown(why)) << ")\n";
      status = 1;
      continue;
    }
    io.out << lm.name << " " << closed_on(closing) << "\n";
    if (const std::string why_not = without_write_permission(o.files[i]); !why_not.empty())
      io.err << "tarumbello: " << lm.name << ": Schreibschutz nicht gesetzt (" << why_not << ")\n";
  }
  return status;
}

}  // namespace tb::cli
