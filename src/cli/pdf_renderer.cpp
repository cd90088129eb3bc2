/*
 * Looks for the renderer relative to the running executable, not to the working directory or PATH,
 * and returns the first candidate this process may execute.
 */
#include "cli/pdf_renderer.h"

#include <unistd.h>

#include <vector>

namespace tb::cli {

std::string find_pdf_renderer() {
  std::vector<char> buf(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
  // readlink cuts a long path without an error, so a completely filled buffer counts as a failure.
  if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return "";
  const std::string self(buf.data(), static_cast<size_t>(n));
  const std::string dir = self.substr(0, self.rfind('/') + 1);
  for (const std::string& candidate :
       {dir + "tarumbello-pdf", dir + "../libexec/tarumbello/tarumbello-pdf"})
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  return "";
}

}  // namespace tb::cli
