#include "platform/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "platform/host_paths.h"

namespace tb {
namespace {

constexpr std::string_view kPrefix = ".~tarumbello-";
constexpr int kRandomChars = 6;

// The whole of a small file of /proc, "" when it cannot be read.
std::string read_small_file(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  std::string text;
  char buf[1024];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

// This boot of the machine as 32 hex digits; "0" where the kernel does not say.
std::string boot_id() {
  std::string id;
  for (char c : read_small_file("/proc/sys/kernel/random/boot_id"))
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) id += c;
  return id.empty() ? "0" : id;
}

// When a process started, in clock ticks since boot (field 22 of its stat
// line, counted after the command name, which may hold blanks and brackets).
std::optional<unsigned long long> start_ticks(const std::string& pid) {
  const std::string stat = read_small_file("/proc/" + pid + "/stat");
  size_t at = stat.rfind(')');
  if (at == std::string::npos) return std::nullopt;
  at += 1;
  for (int field = 3; field <= 22; ++field) {
    while (at < stat.size() && stat[at] == ' ') ++at;
    size_t end = stat.find(' ', at);
    if (end == std::string::npos) end = stat.size();
    if (field == 22) {
      const std::string ticks = stat.substr(at, end - at);
      if (ticks.empty() || ticks.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
      return std::stoull(ticks);
    }
    at = end;
  }
  return std::nullopt;
}

// Seconds since the epoch at which this machine started.
time_t boot_time() {
  timespec now{}, up{};
  clock_gettime(CLOCK_REALTIME, &now);
  clock_gettime(CLOCK_BOOTTIME, &up);
  return now.tv_sec - up.tv_sec;
}

// The writer a temporary file name names: boot, process id, start time.
struct Writer {
  std::string boot;
  std::string pid;
  std::string start;
};

std::vector<std::string> split(std::string_view text, char sep) {
  std::vector<std::string> parts;
  for (;;) {
    size_t at = text.find(sep);
    parts.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

bool digits(const std::string& s, size_t most) {
  return !s.empty() && s.size() <= most && s.find_first_not_of("0123456789") == std::string::npos;
}

// Names of an older form (without the writer) give nullopt: whether their
// writer still runs cannot be known, so they are never removed.
std::optional<Writer> writer_of(const std::string& name) {
  if (!is_temp_file_name(name)) return std::nullopt;
  std::vector<std::string> parts = split(std::string_view(name).substr(kPrefix.size()), '-');
  if (parts.size() != 4 || parts[0].empty() || !digits(parts[1], 10) || !digits(parts[2], 20) ||
      parts[3].size() != kRandomChars)
    return std::nullopt;
  return Writer{parts[0], parts[1], parts[2]};
}

bool writer_gone(const Writer& w, const std::string& path, const std::string& this_boot) {
  if (w.boot == this_boot) {
    std::optional<unsigned long long> now = start_ticks(w.pid);
    // A later process under the same number started at another time.
    if (now && w.start != "0") return std::to_string(*now) != w.start;
    // Where the start time is not known, only a missing process counts.
    return ::kill(static_cast<pid_t>(std::stoll(w.pid)), 0) != 0 && errno == ESRCH;
  }
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  return st.st_mtime < boot_time();
}

}  // namespace

int create_temp_file(const std::string& dir, mode_t mode, std::string& temp_path) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const std::string pid = std::to_string(::getpid());
  std::optional<unsigned long long> start = start_ticks(pid);
  const std::string stem =
      std::string(kPrefix) + boot_id() + "-" + pid + "-" + std::to_string(start.value_or(0)) + "-";
  std::random_device rd;
  std::mt19937 gen(rd());
  std::uniform_int_distribution<size_t> pick(0, sizeof kChars - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = stem;
    for (int k = 0; k < kRandomChars; ++k) name += kChars[pick(gen)];
    temp_path = join_host(dir, name);
    int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

int file_to_replace(const std::string& path, ReplacedFile& out) {
  out = ReplacedFile{path};
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return errno;
    // Nothing there, or a symbolic link to nothing, which must not become a file.
    return ::lstat(path.c_str(), &st) == 0 ? ENOENT : 0;
  }
  out.path = real_path_of(path);
  if (out.path.empty()) return errno;
  if (::access(out.path.c_str(), W_OK) != 0) return errno;
  out.exists = true;
  out.mode = st.st_mode & 07777;
  out.uid = st.st_uid;
  out.gid = st.st_gid;
  return 0;
}

int create_replacement(const ReplacedFile& file, std::string& temp_path) {
  const int fd = create_temp_file(parent_of(file.path), file.mode, temp_path);
  // The replacement keeps the old file's permissions (the umask took from
  // them at the open) and owner.
  if (fd >= 0 && file.exists && ::fchmod(fd, file.mode) == 0) {
    // An ordinary user may not hand a file to another owner: it then belongs
    // to the writer, as every file the user writes does.
    const int handed_on = ::fchown(fd, file.uid, file.gid);
    (void)handed_on;
  }
  return fd;
}

bool is_temp_file_name(const std::string& name) { return name.rfind(kPrefix, 0) == 0; }

int remove_dead_temp_files(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return 0;
  std::vector<std::string> dead;
  const std::string this_boot = boot_id();
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    std::optional<Writer> w = writer_of(name);
    if (w && writer_gone(*w, join_host(dir, name), this_boot)) dead.push_back(name);
  }
  ::closedir(d);
  int removed = 0;
  for (const std::string& name : dead)
    if (::unlink(join_host(dir, name).c_str()) == 0) ++removed;
  return removed;
}

bool rename_without_replacing(const std::string& temp_path, const std::string& new_path) {
  if (::renameat2(AT_FDCWD, temp_path.c_str(), AT_FDCWD, new_path.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  // A file system that cannot rename this way (NFS): a hard link fails just
  // the same when the name is taken.
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::link(temp_path.c_str(), new_path.c_str()) != 0) return false;
  ::unlink(temp_path.c_str());
  return true;
}

int rename_to_first_free_name(const std::string& temp_path, const std::string& dir,
                              const std::vector<std::string>& names,
                              const std::function<bool(const std::string&)>& taken) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (taken && taken(names[i])) continue;
    if (rename_without_replacing(temp_path, join_host(dir, names[i]))) {
      sync_directory(dir);
      return static_cast<int>(i);
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

void sync_directory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace tb
