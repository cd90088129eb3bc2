#pragma once
// The change log read back: its entries, all or those of one month file.
#include <string>
#include <vector>

#include "files/fileops.h"

namespace tb {

struct LogListing {
  std::string entries;                // the lines of the entries shown, each ending in "\n"
  std::vector<std::string> problems;  // "Zeile 7 ist kein Eintrag", one per damaged line
};

// Reads the change log at log_path through the drives; file: the DOS name of
// the month file whose entries are wanted, "" for all. Returns 0, or the
// error number when the log cannot be opened.
int list_change_log(FileAccess& f, const Bytes& log_path, const Bytes& file, LogListing& out);

}  // namespace tb
