#include "platform/host.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace tb {
namespace {

std::string home_dir() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return "/";
}

}  // namespace

std::string host_cwd() {
  std::vector<char> buf(4096);
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

Date local_date() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

void mount_host_drives(DosFs& fs, const std::string& start_dir) {
  fs.mount('A', "");  // the diskette drive, without a medium
  fs.mount('C', "/");
  fs.mount('D', home_dir());
  fs.start_in(start_dir);
}

std::optional<Bytes> reach_host_file(DosFs& fs, char letter, const std::string& host_file) {
  char* real = ::realpath(host_file.c_str(), nullptr);
  if (!real) return std::nullopt;
  const std::string path = real;
  std::free(real);
  const size_t slash = path.rfind('/');
  fs.mount(letter, slash == 0 ? "/" : path.substr(0, slash));
  // The file's own DOS name, as the listing of its folder shows it.
  const Bytes root = Bytes(1, letter) + ":\\";
  const char current = fs.current_drive();
  std::vector<DirEntry> entries;
  int error = fs.set_current_drive(letter);
  if (error == 0) error = fs.search("*.*", false, entries);
  fs.set_current_drive(current);
  if (error != 0) return std::nullopt;
  for (const DirEntry& e : entries)
    if (fs.host_path(root + e.name) == path) return root + e.name;
  return std::nullopt;
}

}  // namespace tb
