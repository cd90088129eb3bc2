/*
 * Asks the system afresh on each call and keeps no state; a failed path lookup gives "/" or ""
 * instead of an error. The PDF program search starts from the program's own folder.
 */
#include "platform/host.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace tb {

std::string host_cwd() {
  std::vector<char> buf(4096);
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    // Only ERANGE, a path too long for the buffer, leads here: 4096 bytes become 8192, and so on.
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

std::string home_dir() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset.
  if (home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return "/";
}

void mount_host_drives(DosFs& fs, const std::string& start_dir) {
  fs.mount('A', "");  // the diskette drive, without a medium
  fs.mount('C', "/");
  fs.mount('D', home_dir());
  fs.start_in(start_dir);
}

Moment local_now() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_mon counts from 0 and tm_year from 1900: 4 and 126 give 5 and 2026.
  return {{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900},
          {local.tm_hour, local.tm_min, local.tm_sec}};
}

Moment Platform::now() { return local_now(); }

std::string program_dir() {
  std::vector<char> buf(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
  // readlink cuts a long path silently and adds no NUL, so a full buffer counts as failure.
  if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return "";
  const std::string self(buf.data(), static_cast<size_t>(n));
  const size_t slash = self.rfind('/');
  // Keeps at least the slash: "/x" gives "/", "/usr/bin/x" gives "/usr/bin".
  return slash == std::string::npos ? "" : self.substr(0, std::max<size_t>(slash, 1));
}

std::string find_pdf_renderer() {
  const std::string own = program_dir();
  if (own.empty()) return "";
  const std::string dir = own == "/" ? own : own + "/";
  for (const std::string& candidate :
       {dir + "tarumbello-pdf", dir + "../libexec/tarumbello/tarumbello-pdf"})
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  return "";
}

}  // namespace tb
