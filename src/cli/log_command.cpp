// --log [MONAT]: the entries of the change log, all or those of one month.

#include "cli/commands.h"
#include "export/log_listing.h"
#include "export/month_set.h"
#include "files/change_log.h"
#include "files/settings.h"
#include "platform/command_platform.h"
#include "platform/dos_names.h"

namespace tb::cli {
namespace {

constexpr int kFileNotFound = 53;

std::string base_name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

int run_log(const Options& o, Io io) {
  CommandPlatform plat;
  FileAccess files{plat.fs};
  // The log of a month file that is there is the one beside it; the log of
  // a name alone, or of all months, is the one in the data directory.
  Bytes log_dir;
  Bytes month;
  bool beside_month = false;
  if (!o.files.empty()) {
    const std::string& named = o.files.front();
    if (const Bytes path = plat.dos_path(named); !path.empty()) {
      const size_t cut = path.rfind('\\') + 1;
      log_dir = path.substr(0, cut);
      month = path.substr(cut);
      beside_month = true;
    } else if (named.find('/') != std::string::npos || !from_utf8(base_name(named), month)) {
      io.err << "tarumbello: " << named << ": nicht gefunden\n";
      return 1;
    }
  }
  if (!beside_month) {
    Settings settings;
    read_settings(files, settings);
    log_dir = settings.data_dir;
  }
  const Bytes log_path = log_dir + change_log_name();
  const std::string shown = plat.fs.host_path(log_path);
  LogListing listing;
  if (int e = list_change_log(files, log_path, dos_upper(month), listing); e != 0) {
    io.err << "tarumbello: " << (shown.empty() ? to_utf8(log_path) : shown) << ": "
           << (e == kFileNotFound ? "kein Änderungsprotokoll da" : read_problem(e)) << "\n";
    return 1;
  }
  io.out << listing.entries;
  io.out.flush();
  for (const std::string& problem : listing.problems)
    io.err << "tarumbello: " << shown << ": " << problem << "\n";
  return listing.problems.empty() && io.out.ok() ? 0 : 1;
}

}  // namespace tb::cli
