/*
 * Enters a folder in two steps, stat then chdir, and keeps the errno of the one that failed; a
 * path of another kind gets ENOTDIR by hand.
 */
#include "cli/start_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system_reason.h"

namespace tb::cli {

bool enter_folder(const std::string& folder, Output& err) {
  struct stat st {};
  int e = 0;
  if (::stat(folder.c_str(), &st) != 0 || (S_ISDIR(st.st_mode) && ::chdir(folder.c_str()) != 0))
    e = errno;
  else if (!S_ISDIR(st.st_mode))
    e = ENOTDIR;
  if (e == 0) return true;
  err << "tarumbello: Ordner \"" << shown(folder)
      << "\": " << system_reason(e, ReasonOf::kNamedFolder) << "\n";
  return false;
}

}  // namespace tb::cli
