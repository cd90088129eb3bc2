#pragma once
// The command line, read with getopt_long into plain options. Without any
// argument the full-screen program starts exactly as it always has.
#include <optional>
#include <string>
#include <vector>

#include "files/settings.h"

namespace tb::cli {

enum class Command { kScreen, kHelp, kVersion, kPdf, kPrint, kExport, kCheck, kLog, kLock, kInfo };

struct Options {
  Command command = Command::kScreen;
  std::optional<std::string> folder;  // ORDNER of the screen and --info; none: the current folder
  std::string output;                 // -o DEST of --print
  std::optional<PrinterType> printer_type;  // --printer-type N of --print
  std::string title;                        // --title TEXT of --pdf
  std::string export_format;                // "csv" or "journal"
  std::vector<std::string> files;  // month files of --print, --export, --check, --lock, --log
};

struct Parsed {
  Options options;
  bool ok = true;
  std::string error;  // one line naming the wrong argument, when !ok
};

Parsed parse_options(int argc, char* const argv[]);

}  // namespace tb::cli
