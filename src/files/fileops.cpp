/*
 * Turns failures of the DOS file system into the shared io_error flag or an exception. Closing
 * covers every open file at once, so file_exists and file_digest also end any handle the caller
 * still holds. file_digest returns its error number and leaves the flag alone.
 */
#include "files/fileops.h"

#include <algorithm>

#include "files/change_log.h"
#include "platform/error.h"

namespace tb {

// The flag becomes 1 whatever the number, so a caller cannot tell error 53 from 75 afterwards.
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
  // Tested before open_write, so a closed month is refused while no write handle exists.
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

int file_digest(FileAccess& f, const Bytes& path, Sha256Digest& out) {
  int handle = -1;
  if (int e = f.fs.open_read(path, handle); e != 0) {
    f.fs.close_all();
    return e;
  }
  // In pieces of 64 KB: every byte counts, however long its line.
  Sha256 digest;
  Bytes piece;
  int error = 0;
  // Ends only on an error: kInputPastEnd means the whole file was hashed, any other leaves out
  // untouched.
  while ((error = f.fs.read_bytes(handle, size_t{64} * 1024, piece)) == 0) {
    digest.update(piece);
    piece.clear();
  }
  f.fs.close_all();
  if (error != kInputPastEnd) return error;
  out = digest.digest();
  return 0;
}

// When the open fails, io_error is still 1 on return.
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
