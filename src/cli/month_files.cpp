/*
 * Turns host paths from the command line into loaded months, their closings and proofs, and one
 * small companion file. Each path to be read is first mapped to a DOS path; an empty result means
 * the drives do not reach it, and for a month file the host path is then examined for the reason.
 * A folder's change log is kept once read, either for one call or, in MonthProofs, for the life of
 * that object. A file that fails gets a line in err and a false result, while the months that
 * could be read are still handed over.
 */
#include "cli/month_files.h"

#include <sys/stat.h>

#include <cerrno>

#include "files/change_log.h"
#include "files/fileops.h"
#include "platform/dosfs/dos_names.h"
#include "platform/dosfs/dosfs.h"
#include "platform/dosfs/host_paths.h"

namespace tb::cli {

std::string unreachable(const std::string& host_path) {
  struct stat st {};
  // Said as for a file the drives reach but cannot open.
  if (::stat(host_path.c_str(), &st) != 0) return read_problem(dos_error_from_errno(errno, true));
  if (S_ISDIR(st.st_mode)) return "ist ein Ordner";
  if (!S_ISREG(st.st_mode)) return "ist keine reguläre Datei";
  if (file_name_of(host_path).starts_with("."))
    return "ist eine versteckte Datei (Name mit Punkt am Anfang), die das Programm nicht sieht";
  return "nicht lesbar";
}

bool read_named_months(CommandPlatform& plat, FileAccess& f, const std::vector<std::string>& files,
                       std::vector<LoadedMonth>& months, Output& err, Closings closings,
                       const MonthRead& read, const KnownClosings& known) {
  std::vector<std::string> unreached, unread;
  // Each folder's log read once for the closings of all its months.
  FolderClosings read_once;
  // Used when the caller passes no known closings. It holds read_once by reference, so it must not
  // outlive this call.
  const KnownClosings once = [&](const Bytes& dir) { return folder_closings(f, dir, read_once); };
  months.clear();
  months.reserve(files.size());
  for (const std::string& file : files) {
    const std::string name = shown(file);
    // Read at once: the path of a file in a dot folder holds only until the
    // next folder takes the spare drive.
    const Bytes path = plat.dos_path(file);
    if (path.empty()) {
      unreached.push_back(name + ": " + unreachable(file));
    } else if (std::string problem = read_month_into(f, {name, path}, months); !problem.empty()) {
      unread.push_back(std::move(problem));
    } else {
      if (closings == Closings::kRead)
        read_closing_into(f, path, months.back(), known ? known : once);
      if (read) read(months.back(), path);
    }
  }
  for (const std::vector<std::string>* lines : {&unreached, &unread})
    for (const std::string& line : *lines) err << "tarumbello: " << line << "\n";
  return unreached.empty() && unread.empty();
}

const FolderLog& MonthProofs::log_of(CommandPlatform& plat, FileAccess& f, const Bytes& dir) {
  // Keyed by host path, because the same DOS path can lead to another folder once the spare drive
  // is taken over. The map never moves its entries, so the returned reference survives later
  // insertions.
  auto [log, fresh] = logs.try_emplace(plat.fs.host_path(dir));
  if (fresh) read_folder_log(f, dir, log->second);
  return log->second;
}

KnownClosings MonthProofs::known_closings(CommandPlatform& plat, FileAccess& f) {
  return [this, &plat, &f](const Bytes& dir) -> const std::vector<MonthClosing>* {
    const FolderLog& log = log_of(plat, f, dir);
    return log.found ? &log.closings : nullptr;
  };
}

std::optional<Sha256Digest> MonthProofs::prove(CommandPlatform& plat, FileAccess& f,
                                               const LoadedMonth& m, const Bytes& path) {
  MonthHistory h =
      month_history(f, path, m.month, &log_of(plat, f, path.substr(0, dos_name_start(path))));
  findings.push_back({std::move(h.lines), std::move(h.late), std::move(h.faults)});
  return h.digest;
}

}  // namespace tb::cli

namespace tb::cli {

namespace {
// Far more than any list of accounts or settings.
constexpr size_t kLargestBesideFile = size_t{1} << 20;
}  // namespace

BesideFile read_beside_months(CommandPlatform& plat, FileAccess& f,
                              const std::vector<std::string>& files, const char* name, Output& err,
                              bool& fine) {
  BesideFile out;
  if (files.empty()) return out;
  // With "2026/Mai.TRM" the slash is at 4 and the folder becomes "2026/"; a bare "Mai.TRM" gives
  // "", and "." is looked up instead.
  const size_t slash = files.front().rfind('/');
  const std::string folder = slash == std::string::npos ? "" : files.front().substr(0, slash + 1);
  out.shown_name = shown(folder) + name;
  const Bytes dir = plat.dos_dir(folder.empty() ? "." : folder);
  if (dir.empty() || !file_exists(f, dir + name)) return out;
  out.found = true;
  int handle = -1;
  int error = f.fs.open_read(dir + name, handle);
  Bytes bytes;
  // Asking for one byte past the limit tells a file of exactly 1048576 bytes, which is accepted,
  // from a longer one, which is refused.
  if (error == 0) error = f.fs.read_up_to(handle, "", "", kLargestBesideFile + 1, bytes);
  close_all_files(f);
  const bool too_large = error == 0 && bytes.size() > kLargestBesideFile;
  if (error != 0 || too_large) {
    err << "tarumbello: " << out.shown_name << ": "
        << (too_large ? std::string("größer als 1 MB") : read_problem(error)) << "\n";
    // Only ever lowered here, so a failure the caller recorded earlier stays; a missing file
    // leaves it as it was.
    fine = false;
    return out;
  }
  out.bytes = std::move(bytes);
  return out;
}

}  // namespace tb::cli
