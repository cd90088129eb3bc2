#include "files/fileops.h"

namespace tb {

bool open_for_reading(Program& p, const Bytes& path, int& handle) {
  handle = -1;
  int h = -1;
  if (int e = p.plat.fs.open_read(path, h); e != 0) {
    raise_error(p, e);
    return false;
  }
  handle = h;
  return true;
}

bool open_for_writing(Program& p, const Bytes& path, int& handle, DosFs::Replace replace) {
  handle = -1;
  int h = -1;
  if (int e = p.plat.fs.open_write(path, h, replace); e != 0) {
    raise_error(p, e);
    return false;
  }
  handle = h;
  return true;
}

bool close_all_files(Program& p) {
  if (int e = p.plat.fs.close_all(); e != 0) {
    raise_error(p, e);
    return false;
  }
  return true;
}

bool file_exists(Program& p, const Bytes& path) {
  p.io_error = 0;
  int handle = -1;
  bool found = open_for_reading(p, path, handle);
  close_all_files(p);
  return found;
}

void remove_stale_temp_files(Program& p, const Bytes& dir) {
  p.plat.fs.remove_stale_temp_files(dir);
}

}  // namespace tb
