#pragma once
// The month files named on the command line, read through the program's
// own reader over the same drives the full-screen program has.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/output.h"
#include "export/log_history.h"
#include "export/month_set.h"
#include "export/year_check.h"
#include "platform/command_platform.h"

namespace tb::cli {

// Why the drives do not reach a host file: missing, a folder, no regular
// file (a FIFO, a device: it is never opened, so nothing waits on it), a dot
// file (DOS never sees such a name).
std::string unreachable(const std::string& host_path);

// Reads the named files in the order given, each as soon as the drives reach
// it, so that files from any number of folders can be read. Writes one line
// to err for each file that cannot be read whole (first those the drives do
// not reach, then those that cannot be read) and returns false then; the
// others are in months either way. The months carry their names as the
// messages show them.
// With Closings::kRead, each month also tells whether it is closed for good.
// known: the closings of logs read anyway, as month_closing takes them;
// without it each folder's log is read once for the closings of its months.
// read: where given, called for each month read, with its DOS path while
// that still leads to it.
enum class Closings { kIgnore, kRead };
using MonthRead = std::function<void(const LoadedMonth& month, const Bytes& path)>;
bool read_named_months(CommandPlatform& plat, FileAccess& f, const std::vector<std::string>& files,
                       std::vector<LoadedMonth>& months, Output& err,
                       Closings closings = Closings::kIgnore, const MonthRead& read = {},
                       const KnownClosings& known = {});

// A small file of the program beside the month files (KONTEN.TXT,
// DATEV.INF): in the folder of the first file named, found as the drives find
// a month file (case ignored). False when it is not there; a file there
// that cannot be read whole is named in err, and bytes stays empty.
struct BesideFile {
  bool found = false;
  std::string shown_name;  // as messages name it: the folder as given, then the name
  std::string bytes;
};
BesideFile read_beside_months(CommandPlatform& plat, FileAccess& f,
                              const std::vector<std::string>& files, const char* name, Output& err,
                              bool& fine);

// The history of each month read, proved from the change log beside it, in
// the order read: what the year check puts under the month's line. Each
// folder's log is read once, however many of its months are proved, and
// its closings are taken from that reading.
struct MonthProofs {
  std::vector<MonthFindings> findings;
  std::map<std::string, FolderLog> logs;  // by the folder's host path
  // The log of the folder at dir (a DOS path), read the first time asked.
  const FolderLog& log_of(CommandPlatform& plat, FileAccess& f, const Bytes& dir);
  // Gives back the SHA-256 of the file's bytes where the history read them.
  std::optional<Sha256Digest> prove(CommandPlatform& plat, FileAccess& f, const LoadedMonth& m,
                                    const Bytes& path);
  // The closings of each folder from the log read for the proofs, as
  // month_closing takes them; a log that cannot be read is looked through as
  // month_closing does.
  KnownClosings known_closings(CommandPlatform& plat, FileAccess& f);
};

}  // namespace tb::cli
