// --print: month files to the printer without the screen. Each file is read
// as menu "3" reads it and printed as its own job, in the order given, with
// exactly the bytes menu "3" sends for it; the destination follows the same
// rules (LPT1.PRN, TARUMBELLO_PRINTER, or -o for this call).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "cli/command_printer.h"
#include "cli/commands.h"
#include "cli/month_files.h"
#include "files/monthfile.h"
#include "files/settings.h"
#include "files/statement_source.h"
#include "platform/command_platform.h"
#include "platform/error.h"
#include "platform/error_text.h"
#include "platform/system_reason.h"
#include "print/statement.h"

namespace tb::cli {
namespace {

// Reads a month file into the month record as menu "3" does and gives its
// DOS name in name; "" when it can be printed, else the reason why not.
std::string read_for_printing(CommandPlatform& plat, FileAccess& files, const std::string& file,
                              MonthRecord& month, Bytes& name) {
  // A FIFO or a device is never opened: nothing waits for a writer or
  // touches a device.
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
    return "ist keine reguläre Datei";
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return "nicht lesbar: " + system_reason(errno);
  const bool known = ::fstat(fd, &st) == 0;
  ::close(fd);
  if (known && S_ISDIR(st.st_mode)) return "ist ein Ordner, keine Monatsdatei";
  if (known && !S_ISREG(st.st_mode)) return "ist keine reguläre Datei";
  const Bytes path = plat.dos_path(file);
  if (path.empty()) return unreachable(file);
  const int e = read_month_at(files, path, month);
  if (e == 0) {
    name = path.substr(path.rfind('\\') + 1);
    return "";
  }
  return e == kTooManyBookings ? error_text(e) : "nicht lesbar";
}

// The name of a PDF made in a folder: the month file's own name as the user
// sees it here ("Juni 2026.trm" gives "Juni 2026.PDF"), not its DOS name.
std::string name_without_extension(const std::string& file) {
  const std::string base = file.substr(file.rfind('/') + 1);
  const size_t dot = base.rfind('.');
  return dot == 0 || dot == std::string::npos ? base : base.substr(0, dot);
}

int print_months(const Options& o, Io io, CommandPlatform& plat) {
  FileAccess files{plat.fs};
  // The printer type of the settings in this folder, as the screen would use it.
  Settings settings;
  if (!read_settings(files, settings)) settings.printer_type = PrinterType::kEpsonIbm;
  const PrinterType printer_type = o.printer_type.value_or(settings.printer_type);

  // Every file is read first: one that cannot be printed stops them all, so
  // a call can simply be repeated once it is put right.
  std::vector<PrintJob> jobs;
  MonthRecord month;
  bool readable = true;
  for (const std::string& file : o.files) {
    Bytes name;
    const std::string why_not = read_for_printing(plat, files, file, month, name);
    if (!why_not.empty()) {
      io.err << "tarumbello: \"" << shown(file) << "\" " << why_not << "\n";
      readable = false;
      continue;
    }
    jobs.push_back(statement_job(month, printer_type, name));
    jobs.back().source = statement_source(files, plat.dos_path(file));
    jobs.back().name = name_without_extension(file);
  }
  if (int sig = plat.end_signal()) return 128 + sig;
  if (!readable) {
    io.err << "tarumbello: nichts gedruckt\n";
    return 1;
  }
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (int sig = plat.end_signal()) return 128 + sig;
    const PrintResult r = plat.print_job(jobs[i]);
    if (r.error) {
      io.err << "tarumbello: \"" << shown(o.files[i]) << "\" nicht gedruckt (Fehler " << r.error
             << "): " << r.cause << "\n";
      if (i + 1 < jobs.size()) io.err << "tarumbello: die Monatsdateien danach auch nicht\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

int run_print(const Options& o, Io io) {
  const PrinterSettings printer = command_printer(o);
  if (o.files.size() > 1 && destination_of(printer).kind == DestinationKind::kPdfFile) {
    io.err << "tarumbello: jede Monatsdatei ersetzte die PDF-Datei der vorigen; für mehrere "
              "ein Ordner als Ziel (-o ORDNER/)\n";
    return 2;
  }
  return with_command_printer(printer, io,
                              [&](CommandPlatform& plat) { return print_months(o, io, plat); });
}

}  // namespace tb::cli
