/*
 * Turns file names from the command line into loaded months and goes on past a bad one, so that a
 * single run reports each file that fails.
 */
#include "cli/month_files.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/dosfs.h"

namespace tb::cli {

std::string unreachable(const std::string& host_path) {
  struct stat st {};
  // Said as for a file the drives reach but cannot open.
  if (::stat(host_path.c_str(), &st) != 0) return read_problem(dos_error_from_errno(errno, true));
  if (S_ISDIR(st.st_mode)) return "ist ein Ordner";
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is tested.
  if (host_path.substr(host_path.rfind('/') + 1).starts_with("."))
    return "ist eine versteckte Datei (Name mit Punkt am Anfang), die das Programm nicht sieht";
  return "kein Laufwerk mehr frei für ihren Ordner";
}

bool read_named_months(CommandPlatform& plat, FileAccess& f, const std::vector<std::string>& files,
                       std::vector<LoadedMonth>& months, Output& err) {
  bool all = true;
  std::vector<MonthSource> sources;
  for (const std::string& file : files) {
    Bytes path = plat.dos_path(file);
    if (path.empty()) {
      err << "tarumbello: " << file << ": " << unreachable(file) << "\n";
      all = false;
      continue;
    }
    sources.push_back({file, path});
  }
  // Runs even when a name failed above; the result then stays false although the other months are
  // loaded.
  for (const std::string& problem : read_months(f, sources, months)) {
    err << "tarumbello: " << problem << "\n";
    all = false;
  }
  return all;
}

}  // namespace tb::cli
