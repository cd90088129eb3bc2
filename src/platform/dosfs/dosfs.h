#pragma once
// A small DOS file system over the host's: drive letters mapped to host
// directories, a current directory per drive kept here (the process never
// calls chdir), case-insensitive lookup, names in capitals, DOS short names
// (NAME~N.EXT) for host names that are no 8.3 names, and DOS files opened by
// handle. Every operation returns 0 or an error number of the program's
// numbering (platform/error.h: kFileNotFound, kPathNotFound, ...).
//
// Where its parts are, in this folder:
//   dos_paths.cpp            drives, current directories, DOS paths walked
//                            down the host directories, the directory search
//   host_scan.h/.cpp         one host directory read as DOS sees it
//   dos_names.h/.cpp         8.3 names, short names NAME~N.EXT, wildcards
//   open_files.cpp           files open by handle: buffered reads, writes to
//                            a temporary file put in place at the close
//   append_and_new_file.cpp  appends synced at once, new files under a free
//                            name, the sweep of abandoned temporary files
//   temp_files.h/.cpp        the temporary files of unfinished writes
//   host_paths.h/.cpp        host paths put together and taken apart
//   dosfs_parts.h            what these files share
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437/cp437.h"
#include "platform/sha256.h"

namespace tb {

constexpr uint8_t kAttrDirectory = 16;

struct DirEntry {
  Bytes name;    // DOS name in capitals (short name for non-8.3 host names)
  uint8_t attr;  // 16 for a directory, 0 for a plain file
};

struct OpenFile;     // defined in open_files.cpp
struct DirListings;  // defined in host_scan.h

// The bytes a host file held when this program read or wrote it: a file that
// no longer holds them was changed by someone else in between.
struct NotedFile {
  bool whole = false;  // every byte was read (a read error notes nothing it can match)
  uint64_t size = 0;
  Sha256Digest content{};
};

class DosFs {
 public:
  // write_fault: where given, the errno with which every file written fails
  // when it is written out while that is not 0, as if the disk had reported
  // it; the old files stay as they were. The headless platform's disk fails
  // so when a test tells it to.
  explicit DosFs(const int* write_fault = nullptr);
  ~DosFs();
  DosFs(const DosFs&) = delete;
  DosFs& operator=(const DosFs&) = delete;

  // From now on each directory is read once in a step of the program (the
  // work between two keys: a start, a dialog's list, an open, a save, a
  // printout) and its listing held to the end of the step, with the files
  // this file system made in it meanwhile; end_step drops them, so that a
  // change someone else made is seen at the next step (poll_key ends the
  // step). The screen program runs so; until then each lookup reads anew.
  // Asked again while they are held so, the step goes on: the terminal holds
  // them from the walk down to the start folder on, the first part of the
  // start.
  void hold_listings_per_step();
  void end_step();
  // From now on each lookup reads anew again (the program's steps are over).
  void read_listings_anew();
  // From now on the listings are held for the whole run: for a run that
  // only reads files (the commands), so that files named by the thousand in
  // one folder cost one reading of it, not one each.
  void hold_listings();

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
  // The same, each entry handed to `each` in that order (its name valid
  // during the call) until it returns false: for a caller that keeps only
  // some of a big folder's entries.
  using SearchVisit = std::function<bool(std::string_view name, uint8_t attr)>;
  int search(const Bytes& pattern, bool include_dirs, const SearchVisit& each);

  // The folder current at start (start_in), as "C:\KASSE\".
  const Bytes& start_dir() const { return start_dir_; }
  // A directory as an absolute DOS directory "X:\A\B\" in capitals: a
  // relative one ("", "DATEN\", "D:DATEN") taken from its drive's current
  // directory. Only the text is looked at; the directory need not exist.
  Bytes full_dir(const Bytes& dir) const;

  // Files. path is a DOS path ("C:\DATEN\JAN91.TRM", "\X.TRM", "JAN91.TRM"),
  // relative parts taken from the drive's current directory. A file is read
  // as it is taken, through a buffer, so a file of any size costs no more
  // memory than that.
  int open_read(const Bytes& path, int& handle);
  // Creates or empties the file. The content goes to a temporary file beside it
  // and replaces the old file only when close_all commits it, so a failed write
  // never destroys the previous file. With Replace::kIfUnchanged, close_all
  // refuses (75, nothing written) to replace a file that note_read noted
  // and that no longer holds the very bytes read (another program changed
  // it; the same bytes written anew, or a file only touched, are no change),
  // a name that now leads elsewhere than to the file read through it (a
  // symbolic link pointed at another file), or a file that was not there at
  // the open and has come since; a file written so is noted in turn, with
  // the bytes written.
  enum class Replace { kAlways, kIfUnchanged };
  int open_write(const Bytes& path, int& handle, Replace replace = Replace::kAlways);
  // Notes the file an open read handle reads, for Replace::kIfUnchanged: the
  // name it was reached by, the file that name led to, and its bytes as they
  // are read (at the close, the rest of the file too). Before the first read.
  void note_read(int handle);
  int read_byte(int handle, uint8_t& b);  // 62 at the end of the file
  int peek_byte(int handle, uint8_t& b);  // the next byte without taking it; 62 at the end
  // Takes the bytes up to the first one in stops (which is left for the next
  // read) or the end of the file. Those in dropped are thrown away; of the
  // others out gets at most keep and the rest is skipped, so a line of
  // gigabytes is passed over at the speed of the disk. 0 or a read error.
  int read_up_to(int handle, std::string_view stops, std::string_view dropped, size_t keep,
                 Bytes& out);
  // Takes the next bytes, at most `most` of them, onto out: fewer only at the
  // end of the file, 62 when none are left.
  int read_bytes(int handle, size_t most, Bytes& out);
  // Takes the bytes that are in set, up to the first one that is not.
  int skip_over(int handle, std::string_view set);
  // Buffered: a write error may show only here or at close_all. A handle that
  // is not open is 52; reading a write file or writing a read file is 54.
  int write_bytes(int handle, std::string_view bytes);
  // Closes every open file; files opened for writing are flushed, synced and
  // renamed over their names. Returns the first error met (0 when all went
  // well); a write file that failed is discarded and its old content kept.
  int close_all();
  // The first half of close_all: writes out and syncs every file opened for
  // writing, so that close_all only has to put them in place. Returns the
  // first error met, 75 for a file that close_all would refuse to put in
  // place (Replace::kIfUnchanged); the files stay open either way.
  int flush_all();
  // Closes every open file without putting any written file in place: the
  // old files stay as they were and no temporary file is left.
  void discard_all();
  // Appends bytes to the file at path (created when missing) and syncs it
  // before returning: 0, or the error number, with why (where given) set to
  // the file's host path and the reason in words. All or nothing: a failed
  // append cuts the file back to its old length. Where the file's last byte
  // is no line end, one goes first, so the bytes begin a line of their own.
  // Only a regular file is appended to: a symbolic link in its place is not
  // followed (75), nor is anything else that is no regular file taken.
  // Appends of several processes to one file take turns. Needs no handle
  // and leaves the open files alone.
  int append_synced(const Bytes& path, std::string_view bytes, std::string* why = nullptr);
  // The same with bytes made from what the file holds, under the same turn,
  // so that no other append comes between what was read and what is added:
  // the file's last line (without its line end, at most 128 KB of it) and
  // the digest of all its bytes (with the line end that goes first where
  // the last one has none), each read only when asked for.
  struct AppendedTo {
    std::function<std::string()> last_line;
    std::function<Sha256Digest()> digest;
  };
  using AppendText = std::function<std::string(const AppendedTo&)>;
  int append_synced(const Bytes& path, const AppendText& text, std::string* why = nullptr);

  // Writes bytes as a new file in the directory dir under the first of names
  // that nothing in the directory goes by, in the same safe way as every
  // write. A file is never replaced, not even one that another process puts
  // there at the same moment; a name is tested by the host names that DOS
  // would show under it (its spellings in small and capital letters), so
  // the directory is not read and its size does not matter. Returns 0, or
  // the error number with what the system said in `out.sys_errno` (EEXIST:
  // every name taken).
  struct NewFile {
    Bytes dos_path;         // "C:\KASSE\RETTUNG.TRM"
    std::string host_path;  // where it went
    std::string host_dir;   // the directory's host path, "" when it could not be found
    int sys_errno = 0;
  };
  int write_new_file(const Bytes& dir, const std::vector<Bytes>& names, std::string_view bytes,
                     NewFile& out);

  // Removes the temporary files of earlier writes in the directory whose
  // writers no longer run (killed in the middle of a save); those of writers
  // that may still be writing stay. Returns how many went.
  int remove_stale_temp_files(const Bytes& dir);

  // Host path of a DOS path (for tests and diagnostics); empty when unresolved.
  std::string host_path(const Bytes& dos_path);
  // The other way: the DOS path (C:\DATEN\MAI26.TRM) of an existing host
  // file, given by its absolute host path, through the drive (C: unless
  // another is named); empty when DOS cannot reach it there (missing, outside
  // the drive, or a dot name on the way).
  Bytes dos_path_of(const std::string& host_path, char drive = 'C');
  // The same for an existing host directory: "C:\DATEN\" ("C:\" for the root).
  Bytes dos_path_of_dir(const std::string& host_dir);

  // The directory itself when it exists, else its nearest existing parent, as
  // "C:\" or "C:\DATEN\" (capitals, final "\"). dir may be relative to its
  // drive's current directory. On a drive without medium the root; on a drive
  // that does not exist the current directory of the current drive.
  Bytes nearest_existing_dir(const Bytes& dir);

 private:
  struct Drive {
    std::string host_root;              // empty: no medium
    Bytes cwd = "\\";                   // "\" or "\A\B\" in DOS form, always ending with "\"
    std::vector<std::string> cwd_host;  // host names of the parts of cwd
    std::vector<Bytes> cwd_names;       // their DOS names
  };
  struct Place;   // a directory on a ready drive (dosfs_parts.h)
  struct Target;  // a file name in such a directory (dosfs_parts.h)

  int drive_ready(char letter, Drive*& drive);
  // The directory of a path: its drive ready, its parts walked from the
  // drive's root or current directory. With file_name, the last part is the
  // name of a file in that directory and comes back there (64 when the path
  // has none).
  int walk_path(const Bytes& path, Place& place, Bytes* file_name);
  int find_dir(const Bytes& path, Place& place);
  int find_file(const Bytes& path, Target& target);
  int add_file(std::unique_ptr<OpenFile> file);
  OpenFile* file_of(int handle);
  OpenFile* read_file_of(int handle, int& err);
  void flush_pending(OpenFile& f);
  int commit(OpenFile& f);
  bool changed_since_noted(const OpenFile& f) const;
  void note_content(OpenFile& f);
  bool refuses_replacement(const OpenFile& f) const;
  Bytes dos_form_of(const std::string& host_path, bool file, char drive);

  std::map<char, Drive> drives_;
  // Short names handed out so far, per host directory (kept for the whole
  // run, so a path typed or stored with a short name keeps leading to the
  // same host entry while other entries come and go), and the listings when
  // they are held.
  std::unique_ptr<DirListings> listings_;
  char current_ = 'C';
  Bytes start_dir_ = "C:\\";
  std::vector<std::unique_ptr<OpenFile>> files_;
  // The files noted as read or written, by their real host path, and the
  // real host path that each name (its host path as DOS reached it) led to.
  std::map<std::string, NotedFile> noted_;
  std::map<std::string, std::string> named_;
  const int* write_fault_ = nullptr;
  int write_fault() const { return write_fault_ ? *write_fault_ : 0; }
};

// The program's error number for an errno value. last_part tells whether the
// failing lookup was on the last part of the path (53) or a directory part (76)
// for ENOENT.
int dos_error_from_errno(int err, bool last_part);

}  // namespace tb
