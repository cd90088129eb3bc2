/*
 * Fills one table with the host's functions and keeps a writable copy that calls go through, so
 * replacing an entry there leaves the standard one intact to restore from.
 */
#include "platform/dosfs/host_calls.h"

#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace tb {

namespace {

// Fixed signatures for the calls that take a variable number of arguments.
int open_file(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int open_at(int dir_fd, const char* path, int flags, mode_t mode) {
  return ::openat(dir_fd, path, flags, mode);
}
int file_control(int fd, int command, int argument) { return ::fcntl(fd, command, argument); }

// Entries go by position and must keep the field order of HostCalls: stat and lstat share a
// signature, so swapping them would still compile.
constexpr HostCalls kStandard{
    open_file,   open_at,  ::close,      ::read,    ::pread,   ::write,    ::fsync,
    ::ftruncate, ::flock,  file_control, ::lseek,   ::fstat,   ::fstatat,  ::stat,
    ::lstat,     ::statx,  ::access,     ::fchmod,  ::fchown,  ::rename,   ::renameat2,
    ::link,      ::unlink, ::unlinkat,   ::opendir, ::readdir, ::closedir, ::realpath,
};

HostCalls g_calls = kStandard;

}  // namespace

const HostCalls& standard_host_calls() { return kStandard; }
HostCalls& host_calls() { return g_calls; }

}  // namespace tb
