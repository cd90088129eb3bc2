#pragma once
// The command line, read with getopt_long into plain options. Without any
// argument the full-screen program starts exactly as it always has.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/settings.h"

namespace tb::cli {

enum class Command {
  kScreen,
  kHelp,
  kVersion,
  kPdf,
  kPrint,
  kExport,
  kCheck,
  kReport,
  kLog,
  kLock,
  kInfo
};

struct Options {
  Command command = Command::kScreen;
  std::optional<std::string> folder;  // ORDNER of the screen and --info; none: the current folder
  std::string output;                 // -o DEST of --print and --report
  std::optional<PrinterType> printer_type;  // --printer-type N of --print
  std::string title;                        // --title TEXT of --pdf
  std::string export_format;                // "csv", "journal" or "datev"
  // --berater, --mandant, --skr, --kasse, --gegenkonto of --export datev;
  // what is not given comes from DATEV.INF.
  std::optional<int64_t> berater, mandant, skr, kasse, gegenkonto;
  std::vector<std::string> files;  // month files of --print, --export, --check, --report, --lock,
                                   // --log
};

struct Parsed {
  Options options;
  bool ok = true;
  std::string error;  // one line naming the wrong argument, when !ok
};

Parsed parse_options(int argc, char* const argv[]);

}  // namespace tb::cli
