// --log [MONAT]: the entries of the change log, all or those of one month.
#include <sys/stat.h>

#include "cli/commands.h"
#include "export/log_listing.h"
#include "export/month_set.h"
#include "files/change_log.h"
#include "files/settings.h"
#include "platform/command_platform.h"
#include "platform/dosfs/dos_names.h"
#include "platform/dosfs/host_paths.h"
#include "platform/error.h"

namespace tb::cli {
namespace {

bool is_file(const std::string& host_path) {
  struct stat st {};
  return !host_path.empty() && ::stat(host_path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder whose change log holds the entries of the named month file, and
// the month's DOS name. A file that is there has its log beside it; a name
// with a folder ("./mai26.trm", "2025/MAI26.TRM") the log in that folder,
// whether the file is still there or not; a name alone that is no file in the
// current folder, none ("": the data directory's log). The name is the one
// the program gives the file, whatever case it is typed in. False when the
// drives cannot reach the folder, or the name is none the program can have.
bool month_and_log_dir(CommandPlatform& plat, const std::string& named, MonthIdentity& month,
                       Bytes& log_dir) {
  if (const Bytes path = plat.dos_path(named); !path.empty()) {
    const size_t cut = path.rfind('\\') + 1;
    log_dir = path.substr(0, cut);
    month.file = path.substr(cut);
    // Its history is that of the file by its own name, not of every file
    // that had its short name before.
    month.host = file_name_of(plat.fs.host_path(path));
    return true;
  }
  const size_t slash = named.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : named.substr(0, slash + 1);
  // A file that is gone: the entries of the name typed, in any case.
  month.host = named.substr(folder.size());
  month.host_exact = false;
  if (!from_utf8(month.host, month.file) || month.file.empty()) return false;
  month.file = dos_upper(month.file);
  const Bytes dir = plat.dos_dir(folder.empty() ? "." : folder);
  if (dir.empty()) return false;
  log_dir = !folder.empty() || is_file(plat.fs.host_path(dir + month.file)) ? dir : "";
  return true;
}

}  // namespace

int run_log(const Options& o, Io io) {
  CommandPlatform plat;
  FileAccess files{plat.fs};
  Bytes log_dir;
  MonthIdentity month;
  if (!o.files.empty() && !month_and_log_dir(plat, o.files.front(), month, log_dir)) {
    io.err << "tarumbello: " << shown(o.files.front()) << ": nicht gefunden\n";
    return 1;
  }
  if (log_dir.empty()) {
    Settings settings;
    read_settings(files, settings);
    log_dir = settings.data_dir;
  }
  const Bytes log_path = log_dir + change_log_name();
  const std::string host = plat.fs.host_path(log_path);
  const std::string log_name = shown(host.empty() ? to_utf8(log_path) : host);
  // Listed as it is read: a log of any size in the memory of one line.
  bool damaged = false;
  const int e = list_change_log(files, log_path, month,
                                {[&](const std::string& line) { io.out << line; },
                                 [&](const std::string& problem) {
                                   io.err << "tarumbello: " << log_name << ": " << problem << "\n";
                                   damaged = true;
                                 }});
  if (e != 0) {
    io.err << "tarumbello: " << log_name << ": "
           << (e == kFileNotFound ? "kein Änderungsprotokoll da" : read_problem(e)) << "\n";
    return 1;
  }
  return damaged ? 1 : 0;
}

}  // namespace tb::cli
