// --export csv|journal|datev: the bookings of month files for a spreadsheet,
// for hledger and ledger, or for the tax advisor's DATEV, on standard output.
#include <sys/time.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "cli/commands.h"
#include "cli/month_files.h"
#include "export/account_names.h"
#include "export/calendar.h"
#include "export/csv_export.h"
#include "export/datev_export.h"
#include "export/journal_export.h"
#include "export/year_check.h"

namespace tb::cli {
namespace {

// The time of the export as DATEV writes it: YYYYMMDDHHMMSSmmm, local time.
std::string creation_time() {
  timeval now{};
  ::gettimeofday(&now, nullptr);
  std::tm t{};
  ::localtime_r(&now.tv_sec, &t);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d%03d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>(now.tv_usec / 1000));
  return buf;
}

// The numbers of the command line over those of DATEV.INF beside the months.
DatevOptions datev_options(const Options& o, const BesideFile& settings, Io io, bool& fine) {
  DatevOptions d;
  std::vector<std::string> problems;
  if (settings.found) parse_datev_settings(settings.bytes, settings.shown_name, d, problems);
  for (const auto& [given, field] :
       {std::pair{o.berater, &d.berater}, std::pair{o.mandant, &d.mandant},
        std::pair{o.kasse, &d.kasse}, std::pair{o.gegenkonto, &d.gegenkonto}})
    if (given) *field = *given;
  if (o.skr) d.skr = static_cast<int>(std::min<int64_t>(*o.skr, 99));
  for (const std::string& p : datev_option_problems(d)) problems.push_back(p);
  for (const std::string& p : problems) {
    io.err << "tarumbello: " << p << "\n";
    fine = false;
  }
  return d;
}

// Months that miss one between them, or that do not follow each other, are
// exported as they are and said so in the words of the year check: nothing
// bridges them silently.
bool say_year_findings(const std::vector<LoadedMonth>& months, Io io) {
  const YearCheck check = check_year(months);
  for (const std::string& line : check.chain_breaks) io.err << "tarumbello: " << line << "\n";
  return check.chain_breaks.empty();
}

}  // namespace

int run_export(const Options& o, Io io) {
  CommandPlatform plat;
  FileAccess files{plat.fs};
  std::vector<LoadedMonth> months;
  const bool datev = o.export_format == "datev";
  // DATEV's Festschreibung says whether every month given is closed.
  bool fine = read_named_months(plat, files, o.files, months, io.err,
                                datev ? Closings::kRead : Closings::kIgnore);
  const BesideFile accounts = read_beside_months(plat, files, o.files, kAccountFile, io.err, fine);
  // A line of the account file that cannot be read only costs its account
  // the name.
  const AccountNames names = parse_account_names(accounts.bytes, accounts.shown_name);
  for (const std::string& problem : names.problems) io.err << "tarumbello: " << problem << "\n";
  DatevOptions datev_opts;
  if (datev) {
    const BesideFile settings =
        read_beside_months(plat, files, o.files, kDatevSettingsFile, io.err, fine);
    datev_opts = datev_options(o, settings, io, fine);
  }
  for (const LoadedMonth& m : months)
    for (const std::string& problem : date_problems(m.month)) {
      io.err << "tarumbello: " << m.name << ": " << problem << "\n";
      fine = false;
    }
  const bool csv = o.export_format == "csv";
  if (fine && !csv)
    for (const std::string& problem :
         datev ? datev_problems(months, datev_opts) : journal_problems(months)) {
      io.err << "tarumbello: " << problem << "\n";
      fine = false;
    }
  // Nothing half: a file that cannot be exported leaves the output empty.
  if (!fine) return 1;
  if (csv) {
    io.out << csv_export(months, accounts.found ? &names : nullptr);
    return 0;
  }
  bool year_holds = say_year_findings(months, io);
  if (datev) {
    // Closed, and still with the bytes it was closed with. A month changed
    // after its closing leaves the whole batch open, and is said so: the
    // advisor would otherwise take it as the closed month.
    for (const LoadedMonth& m : months)
      if (m.closing && m.changed_since_closing) {
        io.err << "tarumbello: " << m.name << " " << closed_on(*m.closing)
               << ", danach verändert: der Buchungsstapel ist nicht festgeschrieben\n";
        year_holds = false;
      }
    const bool all_closed = std::all_of(months.begin(), months.end(), [](const LoadedMonth& m) {
      return m.closing && !m.changed_since_closing;
    });
    const DatevFile file = datev_export(months, datev_opts, creation_time(), all_closed);
    for (const std::string& note : file.notes) io.err << "tarumbello: " << note << "\n";
    io.out << file.bytes;
  } else {
    io.out << journal_export(months, names);
  }
  return year_holds ? 0 : kExportedWithFindings;
}

}  // namespace tb::cli
