#pragma once
// The change log read back: its entries, all or those of one month file.
#include <functional>
#include <string>
#include <vector>

#include "export/log_history.h"
#include "files/fileops.h"

namespace tb {

// Where the listing goes as the log is read, line by line, so that a log of
// any size is listed in the memory of one line (and of the saves that did
// not reach their files).
struct LogSink {
  std::function<void(const std::string& line)> entry;       // an entry shown, ending in "\n"
  std::function<void(const std::string& problem)> problem;  // "Zeile 7 ist kein Eintrag"
};

// Reads the change log at log_path through the drives; wanted: the month
// file whose entries are wanted (no DOS name: all). Entries and states are
// shown without their chain values; those of a save that never reached its
// file end in " (nicht gespeichert)". A line longer than any entry is no
// entry. Returns 0, or the error number when the log cannot be opened or
// read (the lines before went to the sink).
int list_change_log(FileAccess& f, const Bytes& log_path, const MonthIdentity& wanted,
                    const LogSink& sink);

// The same, kept whole.
struct LogListing {
  std::string entries;                // the lines of the entries shown, each ending in "\n"
  std::vector<std::string> problems;  // one per damaged line
};
int list_change_log(FileAccess& f, const Bytes& log_path, const Bytes& file, LogListing& out);

}  // namespace tb
