// --info [ORDNER]: what the program works with, one line each, in German:
// the version, the start folder, the data directory and whether TARUM33.INF
// is there, the printer type, where a printout goes now, the change log and
// the folder of `make run`. So a start in a new folder, where the months seem
// gone and the start questions come again, explains itself.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "build_version.h"
#include "cli/commands.h"
#include "cli/start_folder.h"
#include "files/change_log.h"
#include "files/settings.h"
#include "platform/command_platform.h"
#include "platform/dosfs/host_paths.h"
#include "platform/host.h"

namespace tb::cli {
namespace {

bool exists(const std::string& host_path) {
  struct stat st {};
  return ::stat(host_path.c_str(), &st) == 0;
}

std::string printer_type_line(bool have_settings, PrinterType type) {
  if (!have_settings) return "noch nicht gewählt (der Start fragt danach; --print nimmt 1)";
  switch (type) {
    case PrinterType::kEpsonIbm:
      return "1 = Epson/IBM (aus TARUM33.INF)";
    case PrinterType::kDeskJet:
      return "2 = HP DeskJet (aus TARUM33.INF)";
    case PrinterType::kOther:
      return "3 = anderer Drucker (aus TARUM33.INF)";
  }
  return std::to_string(static_cast<int>(type)) + " (aus TARUM33.INF; keiner der Typen 1 bis 3)";
}

std::string printout_line(const PrinterSettings& printer) {
  const Destination d = destination_of(printer);
  const std::string from = printer.destination.empty() ? " (TARUMBELLO_PRINTER ist nicht gesetzt)"
                                                       : " (TARUMBELLO_PRINTER)";
  switch (d.kind) {
    case DestinationKind::kCommand:
      return "an den Druckbefehl \"" + d.path + "\"" + from;
    case DestinationKind::kPdfFile:
      return "als PDF-Datei " + d.path + from;
    case DestinationKind::kPdfFolder:
      return "als neue PDF-Datei im Ordner " + d.path + from;
    case DestinationKind::kAppendFile:
      break;
  }
  return "angehängt an " + d.path + from;
}

}  // namespace

int print_info(const Options& o, Io io) {
  if (o.folder && !enter_folder(*o.folder, io.err)) return 2;
  PrinterSettings printer;
  printer.start_dir = host_cwd();
  if (const char* dest = std::getenv("TARUMBELLO_PRINTER")) printer.destination = dest;
  CommandPlatform plat(printer);
  FileAccess files{plat.fs};
  Settings settings;
  const bool have_settings = read_settings(files, settings);

  // The data directory as the program finds it; an empty one is the start
  // folder.
  std::string data_dir = printer.start_dir;
  bool data_dir_there = true;
  std::string data_note = have_settings ? "der Startordner, aus TARUM33.INF"
                                        : "der Startordner; noch keine TARUM33.INF: der Start "
                                          "fragt nach Bildschirm und Drucker, bis ein Monat "
                                          "gespeichert ist";
  if (!settings.data_dir.empty()) {
    const std::string host = plat.fs.host_path(settings.data_dir);
    data_dir_there = !host.empty();
    data_dir = data_dir_there ? host : to_utf8(settings.data_dir);
    data_note = data_dir_there ? to_utf8(settings.data_dir) + ", aus TARUM33.INF"
                               : "aus TARUM33.INF; nicht vorhanden";
  }
  std::string log = to_utf8(change_log_name());
  if (!data_dir_there)
    log = to_utf8(settings.data_dir) + log + " (nicht vorhanden)";
  else if (log = join_host(data_dir, log); !exists(log))
    log += " (noch keins)";

  io.out << "Version: tarumbello " TARUMBELLO_VERSION ", Build " TARUMBELLO_BUILD "\n"
         << "Startordner: " << shown(printer.start_dir) << "\n"
         << "Datenverzeichnis: " << shown(data_dir) << " (" << data_note << ")\n"
         << "Druckertyp: " << printer_type_line(have_settings, settings.printer_type) << "\n"
         << "Ausdrucke: " << shown(printout_line(printer)) << "\n"
         << "Änderungsprotokoll: " << shown(log) << "\n"
         << "make run: im Ordner " << shown(join_host(home_dir(), "Kassenbuch"))
         << " (make run KASSE=ORDNER in einem anderen)\n";
  return 0;
}

}  // namespace tb::cli
