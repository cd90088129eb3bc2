#include "files/fileops.h"

#include <algorithm>

#include "files/change_log.h"
#include "platform/error.h"

namespace tb {

void raise_error(FileAccess& f, int number, const std::string& cause) {
  if (is_file_error(number)) {
    f.io_error = 1;
    return;
  }
  throw SystemError{number, cause};
}

bool open_for_reading(FileAccess& f, const Bytes& path, int& handle) {
  handle = -1;
  int h = -1;
  if (int e = f.fs.open_read(path, h); e != 0) {
    raise_error(f, e);
    return false;
  }
  handle = h;
  return true;
}

bool open_for_writing(FileAccess& f, const Bytes& path, int& handle, DosFs::Replace replace) {
  handle = -1;
  if (month_closing(f, path)) {
    raise_error(f, kPathFileAccessError);
    return false;
  }
  int h = -1;
  if (int e = f.fs.open_write(path, h, replace); e != 0) {
    raise_error(f, e);
    return false;
  }
  handle = h;
  return true;
}

bool close_all_files(FileAccess& f) {
  if (int e = f.fs.close_all(); e != 0) {
    raise_error(f, e);
    return false;
  }
  return true;
}

namespace {

// Longer than any line of a month file, the log or the settings.
constexpr size_t kLongestDigestLine = size_t{1} << 20;

// The bytes of a file handed to the digest in pieces of 64 KB, not line by
// line.
struct PiecedDigest {
  Sha256 digest;
  Bytes pending;
  void add(std::string_view bytes) {
    pending += bytes;
    if (pending.size() < size_t{64} * 1024) return;
    digest.update(pending);
    pending.clear();
  }
  Sha256Digest finish() {
    digest.update(pending);
    pending.clear();
    return digest.digest();
  }
};

// Feeds the file at handle to the digest line by line, each line end after
// its line. False, with nothing more read, at a line as long as
// kLongestDigestLine: the read skips whatever follows what it keeps of a line.
bool digest_by_lines(FileAccess& f, int handle, PiecedDigest& digest, int& error) {
  Bytes line;
  for (;;) {
    line.clear();
    if ((error = f.fs.read_up_to(handle, "\n", "", kLongestDigestLine, line)) != 0) return true;
    if (line.size() == kLongestDigestLine) return false;
    uint8_t b = 0;
    if ((error = f.fs.read_byte(handle, b)) == 0) line += static_cast<char>(b);
    digest.add(line);
    if (error != 0) return true;
  }
}

// The same byte by byte, for a file with a line longer than any the
// program writes: every byte counts, however long its line.
int digest_by_bytes(FileAccess& f, int handle, PiecedDigest& digest) {
  int error = 0;
  uint8_t b = 0;
  while ((error = f.fs.read_byte(handle, b)) == 0)
    digest.add(std::string_view(reinterpret_cast<const char*>(&b), 1));
  return error;
}

}  // namespace

int file_digest(FileAccess& f, const Bytes& path, Sha256Digest& out) {
  int handle = -1;
  if (int e = f.fs.open_read(path, handle); e != 0) {
    f.fs.close_all();
    return e;
  }
  PiecedDigest digest;
  int error = 0;
  const bool whole = digest_by_lines(f, handle, digest, error);
  f.fs.close_all();
  if (!whole) {
    if (int e = f.fs.open_read(path, handle); e != 0) {
      f.fs.close_all();
      return e;
    }
    digest = PiecedDigest{};
    error = digest_by_bytes(f, handle, digest);
    f.fs.close_all();
  }
  if (error != kInputPastEnd) return error;
  out = digest.finish();
  return 0;
}

bool file_exists(FileAccess& f, const Bytes& path) {
  f.io_error = 0;
  int handle = -1;
  bool found = open_for_reading(f, path, handle);
  close_all_files(f);
  return found;
}

void remove_stale_temp_files(FileAccess& f, const Bytes& dir) { f.fs.remove_stale_temp_files(dir); }

void add_notice(FileAccess& f, const std::string& line) {
  if (std::find(f.notices.begin(), f.notices.end(), line) == f.notices.end())
    f.notices.push_back(line);
}

}  // namespace tb
