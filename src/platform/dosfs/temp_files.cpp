#include "platform/dosfs/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string_view>
#include <vector>

#include "platform/dosfs/host_calls.h"
#include "platform/dosfs/host_paths.h"

namespace tb {
namespace {

constexpr std::string_view kPrefix = ".~tarumbello-";
constexpr int kRandomChars = 12;
// A temporary file nobody has written to for this long, and whose writer
// holds no lock on it, belongs to a write that will never end. A save takes
// seconds; a writer of an older version, which held no lock, too.
constexpr time_t kStaleAfterSeconds = time_t{5} * 60;

// Waits for the lock on a file of our own, which a sweep may hold for a moment.
int lock_own(int fd) {
  int locked;
  do locked = sys().flock(fd, LOCK_EX);
  while (locked != 0 && errno == EINTR);
  return locked;
}

// Whether the temporary file `name` in the directory dir_fd, open as fd,
// belongs to no live writer: a regular file (not followed through a link)
// that this sweep could lock and that nobody has written to for minutes, and
// still the file under that name.
bool abandoned(int dir_fd, const std::string& name, int fd) {
  struct stat st {};
  if (sys().fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (sys().flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
  if (::time(nullptr) - st.st_mtime < kStaleAfterSeconds) return false;
  struct stat named {};
  return sys().fstatat(dir_fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         named.st_dev == st.st_dev && named.st_ino == st.st_ino;
}

}  // namespace

int create_temp_file(const std::string& dir, mode_t mode, std::string& temp_path) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device rd;
  std::mt19937 gen(rd());
  std::uniform_int_distribution<size_t> pick(0, sizeof kChars - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name(kPrefix);
    for (int k = 0; k < kRandomChars; ++k) name += kChars[pick(gen)];
    temp_path = join_host(dir, name);
    const int fd =
        sys().open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    struct stat st {};
    if (sys().fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      const int e = errno ? errno : EINVAL;
      sys().unlink(temp_path.c_str());  // made just now: nothing is left of a failed write
      sys().close(fd);
      errno = e;
      return -1;
    }
    // Held as long as the file is open: a sweep never takes a file of a
    // writer that still runs, in whatever process namespace or boot it is.
    // A file system without locks (ENOLCK) keeps its files from every sweep.
    lock_own(fd);
    return fd;
  }
  errno = EEXIST;
  return -1;
}

int file_to_replace(const std::string& path, ReplacedFile& out) {
  out = ReplacedFile{path};
  struct stat st {};
  if (sys().stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return errno;
    // Nothing there, or a symbolic link to nothing, which must not become a file.
    return sys().lstat(path.c_str(), &st) == 0 ? ENOENT : 0;
  }
  out.path = real_path_of(path);
  if (out.path.empty()) return errno;
  if (sys().access(out.path.c_str(), W_OK) != 0) return errno;
  // A file that nobody may write is read-only, as DOS keeps such a file
  // also from its administrator (a month closed for good is one).
  if ((st.st_mode & 0222) == 0) return EACCES;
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
  if (fd >= 0 && file.exists && sys().fchmod(fd, file.mode) == 0) {
    // An ordinary user may not hand a file to another owner: it then belongs
    // to the writer, as every file the user writes does.
    const int handed_on = sys().fchown(fd, file.uid, file.gid);
    (void)handed_on;
  }
  return fd;
}

bool is_temp_file_name(const std::string& name) { return name.rfind(kPrefix, 0) == 0; }

int remove_dead_temp_files(const std::string& dir) {
  DIR* d = sys().opendir(dir.c_str());
  if (!d) return 0;
  std::vector<std::string> names;
  while (dirent* e = sys().readdir(d))
    if (is_temp_file_name(e->d_name)) names.emplace_back(e->d_name);
  sys().closedir(d);
  return remove_dead_temp_files(dir, names);
}

int remove_dead_temp_files(const std::string& dir, const std::vector<std::string>& names) {
  if (names.empty()) return 0;
  const int dir_fd = sys().open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dir_fd < 0) return 0;
  int removed = 0;
  for (const std::string& name : names) {
    if (!is_temp_file_name(name)) continue;
    // For writing where it may be, so that the lock is one a network file
    // system takes too; without waiting, should a FIFO stand there.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = sys().openat(dir_fd, name.c_str(), O_RDWR | kFlags, 0);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == ETXTBSY))
      fd = sys().openat(dir_fd, name.c_str(), O_RDONLY | kFlags, 0);
    if (fd < 0) continue;
    // Removed while this sweep holds its lock, so no writer can take it anew.
    if (abandoned(dir_fd, name, fd) && sys().unlinkat(dir_fd, name.c_str(), 0) == 0) ++removed;
    sys().close(fd);
  }
  sys().close(dir_fd);
  return removed;
}

bool rename_without_replacing(const std::string& temp_path, const std::string& new_path) {
  if (sys().renameat2(AT_FDCWD, temp_path.c_str(), AT_FDCWD, new_path.c_str(), RENAME_NOREPLACE) ==
      0)
    return true;
  // A file system that cannot rename this way (NFS): a hard link fails just
  // the same when the name is taken.
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (sys().link(temp_path.c_str(), new_path.c_str()) != 0) return false;
  sys().unlink(temp_path.c_str());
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
  const int fd = sys().open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;
  sys().fsync(fd);
  sys().close(fd);
}

}  // namespace tb
