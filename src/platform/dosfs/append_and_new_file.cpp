// Writes that need no handle: an append put on the disk at once (the change
// log), a new file under the first free one of some names (the emergency
// save), and the sweep of temporary files that writers killed left behind.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "platform/dosfs/dosfs_parts.h"
#include "platform/dosfs/temp_files.h"
#include "platform/system_reason.h"
#include "platform/write_all.h"

namespace tb {

using namespace dos_detail;

namespace {

// Opens the file at path for appending, created when missing, but only as a
// regular file of its own: a symbolic link in its place is not followed and
// nothing else (a FIFO, a device) is taken. -1 with errno set, or with
// errno 0 and what stands there in `what`.
int open_for_append(const std::string& path, std::string& what) {
  const int fd = sys().open(
      path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
      0666);
  struct stat st {};
  if (fd < 0) {
    const int e = errno;
    if (sys().lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      what = "ist eine symbolische Verknüpfung, keine Datei";
    else if (e == EISDIR)
      what = "ist ein Ordner";
    errno = what.empty() ? e : 0;
    return -1;
  }
  if (sys().fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int e = errno;
    sys().close(fd);
    what = S_ISDIR(st.st_mode) ? "ist ein Ordner" : "ist keine reguläre Datei";
    errno = S_ISREG(st.st_mode) ? e : 0;
    return -1;
  }
  sys().fcntl(fd, F_SETFL, sys().fcntl(fd, F_GETFL, 0) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

int DosFs::append_synced(const Bytes& path, std::string_view bytes, std::string* why) {
  return append_synced(
      path, [&](const AppendedTo&) { return std::string(bytes); }, why);
}

namespace {

constexpr off_t kLongestLastLine = off_t{128} * 1024;

// The last line of the first size bytes of fd, without its line end.
std::string last_line_of(int fd, off_t size) {
  off_t end = size;
  char c = 0;
  if (end > 0 && sys().pread(fd, &c, 1, end - 1) == 1 && c == '\n') --end;
  const off_t begin = std::max<off_t>(0, end - kLongestLastLine);
  std::string tail(static_cast<size_t>(end - begin), '\0');
  size_t got = 0;
  while (got < tail.size()) {
    const ssize_t n =
        sys().pread(fd, tail.data() + got, tail.size() - got, begin + static_cast<off_t>(got));
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  tail.resize(got);
  const size_t nl = tail.rfind('\n');
  return nl == std::string::npos ? tail : tail.substr(nl + 1);
}

Sha256Digest digest_of_fd(int fd, off_t size, bool add_line_end) {
  Sha256 h;
  constexpr off_t kChunk = off_t{1} << 16;
  std::string buf(static_cast<size_t>(kChunk), '\0');
  for (off_t at = 0; at < size;) {
    const ssize_t n =
        sys().pread(fd, buf.data(), static_cast<size_t>(std::min(size - at, kChunk)), at);
    if (n <= 0) break;
    h.update(std::string_view(buf.data(), static_cast<size_t>(n)));
    at += n;
  }
  if (add_line_end) h.update("\n");
  return h.digest();
}

}  // namespace

int DosFs::append_synced(const Bytes& path, const AppendText& make, std::string* why) {
  Target t;
  if (int err = find_file(path, t)) {
    if (why) *why = to_utf8(path) + ": Ordner nicht zu finden";
    return err;
  }
  auto failed = [&](int error, const std::string& reason) {
    if (why) *why = t.host_path() + ": " + reason;
    return error;
  };
  if (write_fault())
    return failed(dos_error_from_errno(write_fault(), true), system_reason(write_fault()));
  std::string what;
  const int fd = open_for_append(t.host_path(), what);
  if (fd < 0 && errno == 0) return failed(kPathFileAccessError, what);
  if (fd < 0) return failed(dos_error_from_errno(errno, true), system_reason(errno));
  // Other instances append to the same file: the end found here must stay
  // the end until this append is whole or cut off again.
  int locked;
  do locked = sys().flock(fd, LOCK_EX);
  while (locked != 0 && errno == EINTR);
  struct stat st {};
  int error = sys().fstat(fd, &st) == 0 ? 0 : dos_error_from_errno(errno, true);
  const off_t old_size = st.st_size;
  // A file whose last line lost its end (cut by hand, or by a failure of an
  // older version) gets one first, so that what is appended is a line of its own.
  std::string text;
  char last = '\n';
  if (!error && old_size > 0 && sys().pread(fd, &last, 1, old_size - 1) == 1 && last != '\n')
    text = "\n";
  if (!error) {
    const bool add_line_end = !text.empty();
    text += make({[&] { return last_line_of(fd, old_size); },
                  [&] { return digest_of_fd(fd, old_size, add_line_end); }});
  }
  const bool sized = !error;
  int sys_error = 0;
  if (!error) {
    if (int e = write_all(fd, text, sys().write)) error = dos_error_from_errno(sys_error = e, true);
  }
  if (!error && sys().fsync(fd) != 0) error = dos_error_from_errno(sys_error = errno, true);
  if (error && sized && sys().fstat(fd, &st) == 0 && st.st_size > old_size) {
    // Nothing half stays behind: the next append would run on from it.
    if (sys().ftruncate(fd, old_size) == 0) sys().fsync(fd);
  }
  if (sys().close(fd) != 0 && !error) error = dos_error_from_errno(sys_error = errno, true);
  if (error) return failed(error, system_reason(sys_error ? sys_error : EIO));
  if (!t.found) {
    // A new file: its name must last as well as its content.
    sync_directory(t.dir.host_path());
    listings_->add_file(t.dir.host_path(), t.host_name, t.name);
  }
  return 0;
}

namespace {

// Whether an entry goes by this name in any spelling of its letters in small
// and capitals (the host names DOS shows under one 8.3 name), tried one by
// one, so the directory need not be read. Anything that is not plainly
// missing counts as taken.
bool taken_in_any_case(const std::string& dir, const std::string& name) {
  std::vector<size_t> letters;
  for (size_t k = 0; k < name.size(); ++k)
    if (std::isalpha(static_cast<unsigned char>(name[k]))) letters.push_back(k);
  for (unsigned long mask = 0; mask < (1ul << letters.size()); ++mask) {
    std::string spelling = name;
    for (size_t k = 0; k < letters.size(); ++k) {
      char& c = spelling[letters[k]];
      c = static_cast<char>((mask >> k) & 1 ? std::tolower(static_cast<unsigned char>(c))
                                            : std::toupper(static_cast<unsigned char>(c)));
    }
    struct stat st;
    if (sys().lstat(join_host(dir, spelling).c_str(), &st) == 0 || errno != ENOENT) return true;
  }
  return false;
}

// The bytes into a new temporary file in dir, synced: its descriptor (which
// holds its lock until it is closed) and path; -1 with errno set when that
// failed (nothing is left then), as it does with errno fault when that is
// not 0.
int written_temp_file(const std::string& dir, std::string_view bytes, int fault,
                      std::string& temp) {
  const int fd = create_temp_file(dir, 0666, temp);
  if (fd < 0) return -1;
  int err = fault ? fault : write_all(fd, bytes, sys().write);
  if (!err && sys().fsync(fd) != 0) err = errno;
  if (!err) return fd;
  sys().unlink(temp.c_str());
  sys().close(fd);
  errno = err;
  return -1;
}

// An errno for a DOS error of a directory lookup, for the user's eyes.
int errno_of_lookup(int dos_error) {
  switch (dos_error) {
    case kPathFileAccessError:
      return EACCES;
    case kPermissionDenied:
      return EROFS;
    case kDiskNotReady:
      return ENOMEDIUM;
    case kBadFileName:
      return EINVAL;
    case kFileNotFound:
    case kPathNotFound:
    case kDeviceUnavailable:
      return ENOENT;
    default:
      return EIO;
  }
}

}  // namespace

int DosFs::write_new_file(const Bytes& dir, const std::vector<Bytes>& names, std::string_view bytes,
                          NewFile& out) {
  out = NewFile{};
  Place place;
  if (int err = find_dir(dir, place)) {
    out.sys_errno = errno_of_lookup(err);
    return err;
  }
  out.host_dir = place.host_path();
  std::string temp;
  const int fd = written_temp_file(out.host_dir, bytes, write_fault(), temp);
  if (fd < 0) {
    out.sys_errno = errno;
    return dos_error_from_errno(errno, true);
  }
  std::vector<std::string> host_names;
  host_names.reserve(names.size());
  for (const Bytes& name : names) host_names.push_back(host_name_of_dos_name(name));
  const int n = rename_to_first_free_name(
      temp, out.host_dir, host_names,
      [&](const std::string& host) { return taken_in_any_case(out.host_dir, host); });
  if (n < 0) out.sys_errno = errno;
  if (n < 0) sys().unlink(temp.c_str());
  sys().close(fd);  // its lock goes once the file has its name, or is gone
  if (n < 0) {
    return out.sys_errno == EEXIST ? kFileAlreadyExists : dos_error_from_errno(out.sys_errno, true);
  }
  out.dos_path = Bytes(1, place.drive) + ":" + dos_dir_of(place.names) + names[n];
  out.host_path = join_host(out.host_dir, host_names[n]);
  listings_->add_file(out.host_dir, host_names[n], names[n]);
  return 0;
}

int DosFs::remove_stale_temp_files(const Bytes& dir) {
  Place place;
  if (find_dir(dir, place) != 0) return 0;  // "": the current one
  const Listing* listing = nullptr;
  if (listings_->read(place.host_path(), listing) != 0) return 0;
  return remove_dead_temp_files(place.host_path(), listing->temp_names);
}

}  // namespace tb
