#pragma once
// A small DOS file system over the host's: drive letters mapped to host
// directories, a current directory per drive kept here (the process never
// calls chdir), case-insensitive lookup, names in capitals, DOS short names
// (NAME~N.EXT) for host names that are no 8.3 names, and DOS files opened by
// handle. Every operation returns 0 or an error number of the program's
// numbering (53 file not found, 76 path not found, 64 bad file name, ...).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace tb {

constexpr uint8_t kAttrDirectory = 16;

struct DirEntry {
  Bytes name;    // DOS name in capitals (short name for non-8.3 host names)
  uint8_t attr;  // 16 for a directory, 0 for a plain file
};

struct OpenFile;  // defined in dosfs.cpp

class DosFs {
 public:
  DosFs();
  ~DosFs();
  DosFs(const DosFs&) = delete;
  DosFs& operator=(const DosFs&) = delete;

  // Drive map. A drive mounted with an empty host root exists but has no
  // medium: entering or listing it fails with error 71.
  void mount(char drive, std::string host_root);
  bool has_drive(char drive) const;

  // Makes drive C current with the host directory host_cwd (which must lie
  // under C's root) as its current directory, in DOS form (/tmp/kasse is
  // C:\TMP\KASSE\).
  void start_in(const std::string& host_cwd);

  char current_drive() const;
  int set_current_drive(char drive);  // 5 for a drive that does not exist
  // Current directory of a drive as "C:\" or "C:\DATEN\ARCHIV" (no final "\"
  // except at the root).
  Bytes current_dir(char drive) const;
  // path: "[X:]\A\B", "[X:]A\B" (relative to that drive's current directory)
  // or "[X:]\"; changes that drive's current directory, not the current drive.
  int change_dir(const Bytes& path);

  // Directory search in the current directory of the current drive. pattern is
  // a DOS wildcard name such as "*.*" or "*.TRM" (case ignored). Directories are
  // returned only when include_dirs is set. Never returns ".", ".." or dot files.
  // The entries come sorted by name; no match is an empty list and 0.
  int search(const Bytes& pattern, bool include_dirs, std::vector<DirEntry>& out);

  // Files. path is a DOS path ("C:\DATEN\JAN91.TRM", "\X.TRM", "JAN91.TRM"),
  // relative parts taken from the drive's current directory.
  int open_read(const Bytes& path, int& handle);
  // Creates or empties the file. The content goes to a temporary file beside it
  // and replaces the old file only when close_all commits it, so a failed write
  // never destroys the previous file.
  int open_write(const Bytes& path, int& handle);
  int read_byte(int handle, uint8_t& b);  // 62 at the end of the file
  int peek_byte(int handle, uint8_t& b);  // the next byte without taking it; 62 at the end
  // Buffered: a write error may show only here or at close_all. A handle that
  // is not open is 52; reading a write file or writing a read file is 54.
  int write_bytes(int handle, std::string_view bytes);
  // Closes every open file; files opened for writing are flushed, synced and
  // renamed over their names. Returns the first error met (0 when all went
  // well); a write file that failed is discarded and its old content kept.
  int close_all();
  // The first half of close_all: writes out and syncs every file opened for
  // writing, so that close_all only has to put them in place. Returns the
  // first error met; the files stay open either way.
  int flush_all();
  // Closes every open file without putting any written file in place: the
  // old files stay as they were and no temporary file is left.
  void discard_all();
  // Appends bytes to the file at path (created when missing) and syncs it
  // before returning: 0, or the error number. Needs no handle and leaves the
  // open files alone.
  int append_synced(const Bytes& path, std::string_view bytes);

  // Host path of a DOS path (for tests and diagnostics); empty when unresolved.
  std::string host_path(const Bytes& dos_path);
  // The other way: the DOS path (C:\DATEN\MAI26.TRM) of an existing host
  // file, given by its absolute host path, through drive C:; empty when DOS
  // cannot reach it (missing, or a dot name on the way).
  Bytes dos_path_of(const std::string& host_path);

  // The directory itself when it exists, else its nearest existing parent, as
  // "C:\" or "C:\DATEN\" (capitals, final "\"). dir may be relative to its
  // drive's current directory. On a drive without medium the root; on a drive
  // that does not exist the current directory of the current drive.
  Bytes nearest_existing_dir(const Bytes& dir);

  // For tests of the failure paths: from now on every file opened for writing
  // fails when it is written out, as if the disk had reported errno err (0
  // ends this). The old files stay as they were.
  void simulate_write_error(int err) { simulated_errno_ = err; }

 private:
  struct Drive {
    std::string host_root;              // empty: no medium
    Bytes cwd = "\\";                   // "\" or "\A\B\" in DOS form, always ending with "\"
    std::vector<std::string> cwd_host;  // host names of the parts of cwd
    std::vector<Bytes> cwd_names;       // their DOS names
  };
  struct Place;   // a directory on a ready drive (dosfs.cpp)
  struct Target;  // a file name in such a directory (dosfs.cpp)

  int drive_ready(char letter, Drive*& drive);
  int find_dir(const Bytes& path, Place& place);
  int find_file(const Bytes& path, Target& target);
  int add_file(std::unique_ptr<OpenFile> file);
  OpenFile* file_of(int handle);
  void flush_pending(OpenFile& f);
  int commit(OpenFile& f);

  std::map<char, Drive> drives_;
  // Short names handed out so far, per host directory: host name -> DOS name.
  // Kept for the whole run so a path typed or stored with a short name keeps
  // leading to the same host entry while other entries come and go.
  std::map<std::string, std::map<std::string, Bytes>> short_names_;
  char current_ = 'C';
  std::vector<std::unique_ptr<OpenFile>> files_;
  int simulated_errno_ = 0;
};

// The program's error number for an errno value. last_part tells whether the
// failing lookup was on the last part of the path (53) or a directory part (76)
// for ENOENT.
int dos_error_from_errno(int err, bool last_part);

}  // namespace tb
