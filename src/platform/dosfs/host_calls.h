#pragma once
// Every system call of the DOS file system goes through one table: the
// host's own functions, unless a test has put others in their place to make
// a call fail as a full disk, a permission or a failing device would, for
// any user (permission bits do not stop root). The program itself never
// changes the table. The list below names each call once; HostCalls holds
// them by those names.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace tb {

struct HostCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  int (*openat)(int dir_fd, const char* path, int flags, mode_t mode);
  int (*close)(int fd);
  ssize_t (*read)(int fd, void* buffer, size_t size);
  ssize_t (*pread)(int fd, void* buffer, size_t size, off_t at);
  ssize_t (*write)(int fd, const void* bytes, size_t size);
  int (*fsync)(int fd);
  int (*ftruncate)(int fd, off_t size);
  int (*flock)(int fd, int operation);
  int (*fcntl)(int fd, int command, int argument);
  off_t (*lseek)(int fd, off_t offset, int whence);
  int (*fstat)(int fd, struct stat* st);
  int (*fstatat)(int dir_fd, const char* path, struct stat* st, int flags);
  int (*stat)(const char* path, struct stat* st);
  int (*lstat)(const char* path, struct stat* st);
  int (*statx)(int dir_fd, const char* path, int flags, unsigned mask, struct statx* st);
  int (*access)(const char* path, int mode);
  int (*fchmod)(int fd, mode_t mode);
  int (*fchown)(int fd, uid_t owner, gid_t group);
  int (*rename)(const char* from, const char* to);
  int (*renameat2)(int from_dir, const char* from, int to_dir, const char* to, unsigned flags);
  int (*link)(const char* from, const char* to);
  int (*unlink)(const char* path);
  int (*unlinkat)(int dir_fd, const char* path, int flags);
  DIR* (*opendir)(const char* path);
  dirent* (*readdir)(DIR* dir);
  int (*closedir)(DIR* dir);
  char* (*realpath)(const char* path, char* resolved);
};

// Each call of HostCalls once, for code that goes through all of them.
// clang-format off
#define TB_HOST_CALLS(X)                                                                        \
  X(open) X(openat) X(close) X(read) X(pread) X(write) X(fsync) X(ftruncate) X(flock) X(fcntl) \
  X(lseek) X(fstat) X(fstatat) X(stat) X(lstat) X(statx) X(access) X(fchmod) X(fchown)         \
  X(rename) X(renameat2) X(link) X(unlink) X(unlinkat) X(opendir) X(readdir) X(closedir)       \
  X(realpath)
// clang-format on

// The host's own functions.
const HostCalls& standard_host_calls();
// The table the file system calls through.
HostCalls& host_calls();
inline const HostCalls& sys() { return host_calls(); }

}  // namespace tb
