/*
 * Joins and splits paths purely as text, except real_path_of, which asks the host.
 */
#include "platform/dosfs/host_paths.h"

#include <cstdlib>

#include "platform/dosfs/host_calls.h"

namespace tb {

std::string join_host(const std::string& dir, const std::string& name) {
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::string file_name_of(const std::string& host_path) {
  // Without a slash, npos + 1 wraps to 0 and the whole name comes back; "a/b/" gives "".
  return host_path.substr(host_path.rfind('/') + 1);
}

std::string parent_of(const std::string& host_path) {
  const size_t slash = host_path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return host_path.substr(0, slash);
}

std::string real_path_of(const std::string& path) {
  char* real = sys().realpath(path.c_str(), nullptr);
  if (!real) return "";
  std::string out = real;
  // Given a null buffer, realpath allocates its result, which must be freed here.
  std::free(real);
  return out;
}

}  // namespace tb
