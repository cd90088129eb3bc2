// --report: the year report of month files as a PDF, made by the PDF maker
// from the figures of the year check, to a PDF destination as --print has
// them (-o JAHR.pdf, -o ORDNER/: JAHR2026.PDF).
#include "cli/command_printer.h"
#include "cli/commands.h"
#include "cli/month_files.h"
#include "export/account_names.h"
#include "export/year_report.h"

namespace tb::cli {
namespace {

int make_report(const Options& o, Io io, CommandPlatform& plat) {
  FileAccess files{plat.fs};
  std::vector<LoadedMonth> months;
  // A year with a file that cannot be read cannot be reported, as it cannot
  // be checked.
  // The check of the report names closed months and changes after a closing.
  bool fine = read_named_months(plat, files, o.files, months, io.err, Closings::kRead);
  const BesideFile accounts = read_beside_months(plat, files, o.files, kAccountFile, io.err, fine);
  if (!fine) return 1;
  const AccountNames names = parse_account_names(accounts.bytes, accounts.shown_name);
  for (const std::string& problem : names.problems) io.err << "tarumbello: " << problem << "\n";
  const std::vector<std::string> problems = report_problems(months);
  for (const std::string& problem : problems) io.err << "tarumbello: " << problem << "\n";
  if (!problems.empty()) return 1;
  const YearReport report = year_report(months, names);
  PrintJob job;
  job.bytes = report_data(report);
  job.name = "JAHR" + std::to_string(report.year);
  job.title = "Jahresbericht " + std::to_string(report.year) +
              (report.firm.empty() ? "" : ", " + report.firm);
  job.renderer_options = {"--report"};
  if (int sig = plat.end_signal()) return 128 + sig;
  const PrintResult r = plat.print_job(job);
  if (r.error) {
    io.err << "tarumbello: Jahresbericht nicht erstellt (Fehler " << r.error << "): " << r.cause
           << "\n";
    return 1;
  }
  // A report of a broken year is made, and says so on its first page.
  for (const std::string& line : report.check.findings) io.err << "tarumbello: " << line << "\n";
  return report.check.all_hold ? 0 : kExportedWithFindings;
}

}  // namespace

int run_report(const Options& o, Io io) {
  const PrinterSettings printer = command_printer(o);
  const DestinationKind kind = destination_of(printer).kind;
  if (kind != DestinationKind::kPdfFile && kind != DestinationKind::kPdfFolder) {
    io.err << "tarumbello: der Jahresbericht ist ein PDF: -o DATEI.pdf oder -o ORDNER/\n";
    return 2;
  }
  return with_command_printer(printer, io,
                              [&](CommandPlatform& plat) { return make_report(o, io, plat); });
}

}  // namespace tb::cli
