#include "platform/dosfs/dosfs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/dosfs/dos_names.h"
#include "platform/error.h"
#include "platform/dosfs/host_paths.h"
#include "platform/sha256.h"
#include "platform/system_reason.h"
#include "platform/dosfs/temp_files.h"
#include "platform/write_all.h"

namespace tb {

namespace {

enum class Kind { kFile, kDir, kOther };

// One host directory entry under the DOS name it is known by.
struct HostEntry {
  std::string host;
  Bytes dos;
  Kind kind;
};

constexpr size_t kWriteBuffer = size_t{64} * 1024;

std::string host_dir_of(const std::string& root, const std::vector<std::string>& parts) {
  std::string path = root;
  for (const auto& p : parts) path = join_host(path, p);
  return path;
}

Bytes dos_dir_of(const std::vector<Bytes>& names) {
  Bytes out = "\\";
  for (const auto& n : names) out += n + "\\";
  return out;
}

Kind kind_of(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return Kind::kFile;
  if (S_ISDIR(st.st_mode)) return Kind::kDir;
  return Kind::kOther;
}

// Reads a host directory with the DOS names of its entries. Dot files are left
// out, so they can neither be listed nor reached. Returns 0 or an errno value.
using ShortNames = std::map<std::string, std::map<std::string, Bytes>>;

// Birth time of a host entry in nanoseconds, 0 where the file system keeps none.
int64_t birth_time(const std::string& path) {
  struct statx stx;
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &stx) != 0) return 0;
  if (!(stx.stx_mask & STATX_BTIME)) return 0;
  return int64_t{stx.stx_btime.tv_sec} * 1'000'000'000 + stx.stx_btime.tv_nsec;
}

int scan_dir(const std::string& dir, std::vector<HostEntry>& out, ShortNames& memory) {
  out.clear();
  DIR* d = opendir(dir.c_str());
  if (!d) return errno;
  std::vector<std::pair<std::string, Kind>> found;
  int err = 0;
  for (;;) {
    errno = 0;
    dirent* e = readdir(d);
    if (!e) {
      err = errno;
      break;
    }
    std::string name = e->d_name;
    if (name.empty() || name[0] == '.') continue;
    Kind kind = Kind::kOther;
    if (e->d_type == DT_REG) {
      kind = Kind::kFile;
    } else if (e->d_type == DT_DIR) {
      kind = Kind::kDir;
    } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      struct stat st;
      if (stat(join_host(dir, name).c_str(), &st) == 0) kind = kind_of(st);
    }
    found.emplace_back(std::move(name), kind);
  }
  closedir(d);
  if (err) return err;
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  std::vector<int64_t> born;
  names.reserve(found.size());
  born.reserve(found.size());
  // Birth times only where a short name may be needed: a name without an 8.3
  // form, or one of names that differ only in case.
  std::vector<std::optional<Bytes>> own;
  std::map<Bytes, int> own_count;
  own.reserve(found.size());
  for (const auto& f : found) {
    own.push_back(dos_form_of_host_name(f.first));
    if (own.back()) ++own_count[*own.back()];
  }
  for (size_t k = 0; k < found.size(); ++k) {
    names.push_back(found[k].first);
    bool plain = own[k] && own_count[*own[k]] == 1;
    born.push_back(plain ? 0 : birth_time(join_host(dir, found[k].first)));
  }
  std::map<std::string, Bytes>& earlier = memory[dir];
  std::vector<Bytes> dos = assign_dos_names(names, earlier, born);
  // Entries that have gone stay remembered, so their short names are handed
  // out to no one else during the run; unless an 8.3 host name of that very
  // form has come, which is then found under its own name.
  std::set<Bytes> used(dos.begin(), dos.end());
  std::erase_if(earlier, [&](const auto& e) {
    return std::binary_search(names.begin(), names.end(), e.first) || used.count(e.second) > 0;
  });
  out.reserve(found.size());
  for (size_t k = 0; k < found.size(); ++k) {
    out.push_back({found[k].first, dos[k], found[k].second});
    if (own[k] != dos[k]) earlier[found[k].first] = dos[k];
  }
  return 0;
}

// A host directory as DOS sees it, its entries found by either name.
struct Listing {
  std::vector<HostEntry> entries;
  std::unordered_map<Bytes, size_t> by_dos;
  std::unordered_map<std::string, size_t> by_host;

  const HostEntry* dos_entry(const Bytes& dos_name) const {
    auto it = by_dos.find(dos_name);
    return it == by_dos.end() ? nullptr : &entries[it->second];
  }
  const HostEntry* host_entry(const std::string& host_name) const {
    auto it = by_host.find(host_name);
    return it == by_host.end() ? nullptr : &entries[it->second];
  }
};

}  // namespace

// The directories read so far: the short names handed out in each, and,
// where the run holds them, the listings themselves.
struct DirListings {
  ShortNames short_names;
  bool hold = false;
  std::map<std::string, Listing> held;
  Listing fresh;  // the last one read when none are held

  // Reads dir (or takes it as held): 0 and the listing, which stays valid
  // until the next read when listings are not held; else an errno.
  int read(const std::string& dir, const Listing*& out) {
    if (hold) {
      if (auto it = held.find(dir); it != held.end()) {
        out = &it->second;
        return 0;
      }
    }
    Listing listing;
    if (int err = scan_dir(dir, listing.entries, short_names)) return err;
    for (size_t k = 0; k < listing.entries.size(); ++k) {
      listing.by_dos.emplace(listing.entries[k].dos, k);
      listing.by_host.emplace(listing.entries[k].host, k);
    }
    Listing& kept = hold ? held[dir] : fresh;
    kept = std::move(listing);
    out = &kept;
    return 0;
  }
};

namespace {

// A DOS path taken apart: drive, whether it starts at the root, the parts in
// capitals ("." and ".." kept) and whether it ends with "\" or has no parts.
struct DosPath {
  char drive = 'C';
  bool absolute = false;
  std::vector<Bytes> parts;
  bool dir_form = false;
};

char upper_letter(char c) { return static_cast<char>(ascii_upper(static_cast<uint8_t>(c))); }

// 0 or kBadFileName for a path DOS would refuse: "/", wildcards, more than one dot, an
// empty part, a part that is no 8.3 name.
int parse_dos_path(std::string_view path, char current, DosPath& out) {
  out = DosPath{};
  out.drive = current;
  if (path.size() >= 2 && path[1] == ':') {
    char d = upper_letter(path[0]);
    if (d < 'A' || d > 'Z') return kBadFileName;
    out.drive = d;
    path.remove_prefix(2);
  }
  if (!path.empty() && path[0] == '\\') {
    out.absolute = true;
    path.remove_prefix(1);
    if (!path.empty() && path[0] == '\\') return kBadFileName;
  }
  out.dir_form = path.empty() || path.back() == '\\';
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  if (path.empty()) return 0;
  for (;;) {
    size_t sep = path.find('\\');
    // DOS cuts a name part that is too long instead of refusing it.
    const Bytes part = dos_truncated(path.substr(0, sep));
    if (part != "." && part != ".." && !valid_dos_name(part)) return kBadFileName;
    out.parts.push_back(dos_upper(part));
    if (sep == std::string_view::npos) break;
    path.remove_prefix(sep + 1);
  }
  return 0;
}

// Walks the first count parts down from the directory root + host, each part
// a directory, keeping host and names up to date. Returns 0 or an error number.
int walk_dirs(const std::vector<Bytes>& parts, size_t count, const std::string& root,
              std::vector<std::string>& host, std::vector<Bytes>& names, DirListings& dirs) {
  for (size_t k = 0; k < count; ++k) {
    const Bytes& part = parts[k];
    if (part == ".") continue;
    if (part == "..") {
      if (host.empty()) return kPathNotFound;  // the root has no parent
      host.pop_back();
      names.pop_back();
      continue;
    }
    const Listing* listing = nullptr;
    int err = dirs.read(host_dir_of(root, host), listing);
    if (err) return dos_error_from_errno(err, false);
    const HostEntry* e = listing->dos_entry(part);
    if (!e || e->kind != Kind::kDir) return kPathNotFound;
    host.push_back(e->host);
    names.push_back(e->dos);
  }
  return 0;
}

// The part of path below root ("" for root itself); false when path does not
// lie under root.
bool relative_to_root(const std::string& root, const std::string& path, std::string& rel) {
  if (root == "/") {
    if (path.empty() || path[0] != '/') return false;
    rel = path.substr(1);
    return true;
  }
  if (path == root) {
    rel.clear();
    return true;
  }
  if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
      path[root.size()] == '/') {
    rel = path.substr(root.size() + 1);
    return true;
  }
  return false;
}

// As relative_to_root, trying the real paths too (links on the way).
bool path_under_root(const std::string& root, const std::string& path, std::string& rel) {
  if (relative_to_root(root, path, rel)) return true;
  const std::string real_root = real_path_of(root);
  const std::string real_path = real_path_of(path);
  return !real_root.empty() && !real_path.empty() && relative_to_root(real_root, real_path, rel);
}

// The parts of a relative host path, "." and empty parts dropped and ".."
// taking the part before it away, as the shell takes a typed path.
std::vector<std::string> host_parts(const std::string& rel) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at <= rel.size()) {
    size_t slash = rel.find('/', at);
    std::string part = rel.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    at = slash == std::string::npos ? rel.size() + 1 : slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(std::move(part));
  }
  return parts;
}

// Follows host names down from root, each part a directory except the last
// one when last_is_file: appends the host and DOS names of the parts that DOS
// can reach, up to the first it cannot (a dot name, a missing entry, a file
// where a directory must be). Returns how many parts were followed.
size_t follow_host_parts(const std::string& root, const std::vector<std::string>& parts,
                         bool last_is_file, std::vector<std::string>& host,
                         std::vector<Bytes>& names, DirListings& dirs) {
  std::string dir = host_dir_of(root, host);
  for (size_t k = 0; k < parts.size(); ++k) {
    const Listing* listing = nullptr;
    if (dirs.read(dir, listing) != 0) return k;
    const HostEntry* e = listing->host_entry(parts[k]);
    const Kind wanted = last_is_file && k + 1 == parts.size() ? Kind::kFile : Kind::kDir;
    if (!e || e->kind != wanted) return k;
    host.push_back(e->host);
    names.push_back(e->dos);
    dir = join_host(dir, e->host);
  }
  return parts.size();
}

}  // namespace

constexpr size_t kReadBuffer = size_t{64} * 1024;
// As DOS reports a file another program holds.
constexpr int kChangedMeanwhile = kPathFileAccessError;

struct OpenFile {
  bool writing = false;
  int fd = -1;
  std::string name_path;  // the host path of the name it was reached by
  // A file for reading: what has been read of it and not yet taken.
  std::string buffer;
  size_t pos = 0;
  std::string real_path;          // its real host path
  std::optional<Sha256> content;  // noted: the bytes read so far
  // A file for writing goes to its temporary file until close_all.
  std::string temp_path;
  std::string target_path;
  std::string pending;
  Sha256 written;  // the bytes written out so far
  bool only_if_unchanged = false;
  bool target_existed = false;
  int error = 0;        // first write error, an error number
  bool synced = false;  // flush_all has put everything written on the disk

  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
  // For reading, with the buffer used up: moves on to where the file holds
  // data again, when it has a hole here.
  void skip_hole() {
    off_t here = ::lseek(fd, 0, SEEK_CUR);
    if (here < 0) return;
    if (::lseek(fd, here, SEEK_DATA) < 0 && errno == ENXIO) ::lseek(fd, 0, SEEK_END);
  }
  // For reading: true when a byte is waiting at pos; false at the end of the
  // file, or with err set when the read failed.
  bool fill(int& err) {
    if (pos < buffer.size()) return true;
    buffer.resize(kReadBuffer);
    pos = 0;
    for (;;) {
      ssize_t n = ::read(fd, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) err = dos_error_from_errno(errno, true);
      buffer.resize(n > 0 ? static_cast<size_t>(n) : 0);
      if (content) content->update(buffer);
      return n > 0;
    }
  }
};

namespace {

// A set of bytes for the bulk reads.
struct ByteSet {
  std::bitset<256> has;
  explicit ByteSet(std::string_view bytes) {
    for (char c : bytes) has.set(static_cast<uint8_t>(c));
  }
  bool operator()(char c) const { return has[static_cast<uint8_t>(c)]; }
};

// The first byte of [from, to) that is one of stops (to when there is none).
// Values are short, so the first bytes are looked at one by one; past them
// the line is a long one, and memchr looks for each stop in the rest.
const char* find_stop(const char* from, const char* to, const ByteSet& stop,
                      std::string_view stops) {
  constexpr ptrdiff_t kNear = 512;
  const char* near_end = to - from > kNear ? from + kNear : to;
  for (const char* c = from; c < near_end; ++c)
    if (stop(*c)) return c;
  for (char c : stops) {
    const void* at = std::memchr(near_end, c, static_cast<size_t>(to - near_end));
    if (at) to = static_cast<const char*>(at);
  }
  return to;
}

// Whether the regular file at path holds exactly the bytes noted: the size
// first, so that a file of another length is not read at all.
bool holds_noted_bytes(const std::string& path, const NotedFile& noted) {
  if (!noted.whole) return false;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  bool same =
      fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) == noted.size;
  Sha256 now;
  std::string buffer(kReadBuffer, '\0');
  while (same) {
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) same = false;
    if (n <= 0) break;
    now.update(std::string_view(buffer.data(), static_cast<size_t>(n)));
  }
  close(fd);
  return same && now.length() == noted.size && now.digest() == noted.content;
}

}  // namespace

struct DosFs::Place {
  char drive = 'C';
  std::string root;
  std::vector<std::string> host;
  std::vector<Bytes> names;
  std::string host_path() const { return host_dir_of(root, host); }
};

struct DosFs::Target {
  Place dir;
  Bytes name;  // DOS name as typed, in capitals
  bool found = false;
  Kind kind = Kind::kFile;
  std::string host_name;  // the existing host name, or the one a new file gets
  std::string host_path() const { return join_host(dir.host_path(), host_name); }
};

DosFs::DosFs(const int* write_fault)
    : listings_(std::make_unique<DirListings>()), write_fault_(write_fault) {}

void DosFs::hold_listings() { listings_->hold = true; }

DosFs::~DosFs() { close_all(); }

void DosFs::mount(char drive, std::string host_root) {
  while (host_root.size() > 1 && host_root.back() == '/') host_root.pop_back();
  Drive& d = drives_[upper_letter(drive)];
  d = Drive{};
  d.host_root = std::move(host_root);
}

bool DosFs::has_drive(char drive) const { return drives_.count(upper_letter(drive)) > 0; }

void DosFs::start_in(const std::string& host_cwd) {
  current_ = 'C';
  auto it = drives_.find('C');
  if (it == drives_.end() || it->second.host_root.empty()) return;
  Drive& c = it->second;
  c.cwd = "\\";
  c.cwd_host.clear();
  c.cwd_names.clear();

  std::string rel;
  if (!path_under_root(c.host_root, host_cwd, rel)) return;
  // Down from the root as far as DOS can follow; a dot directory on the way
  // cannot be named in DOS, so the directory above it is taken.
  follow_host_parts(c.host_root, host_parts(rel), false, c.cwd_host, c.cwd_names, *listings_);
  c.cwd = dos_dir_of(c.cwd_names);
  start_dir_ = "C:" + c.cwd;
}

char DosFs::current_drive() const { return current_; }

int DosFs::set_current_drive(char drive) {
  drive = upper_letter(drive);
  if (!drives_.count(drive)) return kIllegalFunctionCall;
  current_ = drive;
  return 0;
}

Bytes DosFs::current_dir(char drive) const {
  drive = upper_letter(drive);
  auto it = drives_.find(drive);
  if (it == drives_.end()) return "";
  Bytes dir = it->second.cwd;
  if (dir.size() > 1) dir.pop_back();
  return Bytes(1, drive) + ":" + dir;
}

int DosFs::drive_ready(char letter, Drive*& drive) {
  auto it = drives_.find(upper_letter(letter));
  if (it == drives_.end()) return kDeviceUnavailable;
  if (it->second.host_root.empty()) return kDiskNotReady;
  drive = &it->second;
  return 0;
}

int DosFs::walk_path(const Bytes& path, Place& place, Bytes* file_name) {
  DosPath p;
  if (int err = parse_dos_path(path, current_, p)) return err;
  Drive* d = nullptr;
  if (int err = drive_ready(p.drive, d)) return err;
  if (file_name && p.dir_form) return kBadFileName;  // no file name
  place = Place{};
  place.drive = p.drive;
  place.root = d->host_root;
  if (!p.absolute) {
    place.host = d->cwd_host;
    place.names = d->cwd_names;
  }
  const size_t dirs = p.parts.size() - (file_name ? 1 : 0);
  if (int err = walk_dirs(p.parts, dirs, place.root, place.host, place.names, *listings_))
    return err;
  if (file_name) *file_name = p.parts.back();
  return 0;
}

// The directory a path names (every part a directory).
int DosFs::find_dir(const Bytes& path, Place& place) {
  if (int err = walk_path(path, place, nullptr)) return err;
  struct stat st;
  if (stat(place.host_path().c_str(), &st) != 0) return dos_error_from_errno(errno, false);
  if (!S_ISDIR(st.st_mode)) return kPathNotFound;
  return 0;
}

// The file a path names: its directory must exist; the file itself need not.
int DosFs::find_file(const Bytes& path, Target& target) {
  target = Target{};
  if (int err = walk_path(path, target.dir, &target.name)) return err;
  const Place& place = target.dir;
  if (target.name == "." || target.name == "..") {
    // A directory, not a file: found, so that opening it is refused.
    target.found = true;
    target.kind = Kind::kDir;
    return 0;
  }
  const Listing* listing = nullptr;
  if (int err = listings_->read(place.host_path(), listing))
    return dos_error_from_errno(err, false);
  if (const HostEntry* e = listing->dos_entry(target.name)) {
    target.found = true;
    target.kind = e->kind;
    target.host_name = e->host;
  } else {
    target.host_name = host_name_of_dos_name(target.name);
  }
  return 0;
}

int DosFs::change_dir(const Bytes& path) {
  if (path.empty()) return kPathNotFound;
  Place place;
  if (int err = find_dir(path, place)) return err;
  Drive& d = drives_[place.drive];
  d.cwd_host = place.host;
  d.cwd_names = place.names;
  d.cwd = dos_dir_of(place.names);
  return 0;
}

int DosFs::search(const Bytes& pattern, bool include_dirs, std::vector<DirEntry>& out) {
  out.clear();
  // The pattern may carry a directory in front of the wildcard name.
  size_t cut = pattern.rfind('\\');
  if (cut == Bytes::npos && pattern.size() >= 2 && pattern[1] == ':') cut = 1;
  Bytes dir = cut == Bytes::npos ? Bytes() : pattern.substr(0, cut + 1);
  Bytes name = cut == Bytes::npos ? pattern : pattern.substr(cut + 1);
  if (!valid_dos_pattern(name)) return kBadFileName;
  Place place;
  if (int err = find_dir(dir, place)) return err;
  const Listing* listing = nullptr;
  if (int err = listings_->read(place.host_path(), listing))
    return dos_error_from_errno(err, false);
  for (const auto& e : listing->entries) {
    if (e.kind == Kind::kOther || (e.kind == Kind::kDir && !include_dirs)) continue;
    if (!dos_wildcard_match(name, e.dos)) continue;
    out.push_back({e.dos, e.kind == Kind::kDir ? kAttrDirectory : uint8_t{0}});
  }
  std::sort(out.begin(), out.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return 0;
}

int DosFs::add_file(std::unique_ptr<OpenFile> file) {
  for (size_t k = 0; k < files_.size(); ++k)
    if (!files_[k]) {
      files_[k] = std::move(file);
      return static_cast<int>(k) + 1;
    }
  files_.push_back(std::move(file));
  return static_cast<int>(files_.size());
}

OpenFile* DosFs::file_of(int handle) {
  if (handle < 1 || handle > static_cast<int>(files_.size())) return nullptr;
  return files_[handle - 1].get();
}

int DosFs::open_read(const Bytes& path, int& handle) {
  handle = -1;
  Target t;
  if (int err = find_file(path, t)) return err;
  if (!t.found) return kFileNotFound;
  if (t.kind != Kind::kFile) return kPathFileAccessError;
  // Without waiting, in case a FIFO has taken the file's place meanwhile.
  int fd = open(t.host_path().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return dos_error_from_errno(errno, true);
  auto f = std::make_unique<OpenFile>();
  f->fd = fd;
  struct stat st {};
  if (fstat(fd, &st) != 0) return dos_error_from_errno(errno, true);
  if (!S_ISREG(st.st_mode)) return kPathFileAccessError;
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  f->name_path = t.host_path();
  f->real_path = real_path_of(t.host_path());
  handle = add_file(std::move(f));
  return 0;
}

void DosFs::note_read(int handle) {
  OpenFile* f = file_of(handle);
  if (f && !f->writing && !f->real_path.empty()) f->content.emplace();
}

// A noted file for reading as it is closed: read to its end, so that all of
// its bytes count, and noted under its real path and its name.
void DosFs::note_content(OpenFile& f) {
  if (!f.content) return;
  int err = 0;
  for (f.pos = f.buffer.size(); f.fill(err);) f.pos = f.buffer.size();
  noted_[f.real_path] = {err == 0, f.content->length(), f.content->digest()};
  named_[f.name_path] = f.real_path;
}

int DosFs::open_write(const Bytes& path, int& handle, Replace replace) {
  handle = -1;
  Target t;
  if (int err = find_file(path, t)) return err;
  ReplacedFile replaced{t.host_path()};
  if (t.found) {
    if (t.kind != Kind::kFile) return kPathFileAccessError;
    // Through a symbolic link to the file it names, so the link stays.
    if (int err = file_to_replace(t.host_path(), replaced)) return dos_error_from_errno(err, true);
  }
  auto f = std::make_unique<OpenFile>();
  f->writing = true;
  f->name_path = t.host_path();
  f->target_path = replaced.path;
  f->only_if_unchanged = replace == Replace::kIfUnchanged;
  f->target_existed = t.found;
  f->fd = create_replacement(replaced, f->temp_path);
  if (f->fd < 0) return dos_error_from_errno(errno, false);
  handle = add_file(std::move(f));
  return 0;
}

OpenFile* DosFs::read_file_of(int handle, int& err) {
  OpenFile* f = file_of(handle);
  err = !f ? kBadFileNumber : f->writing ? kBadFileMode : 0;
  return err ? nullptr : f;
}

int DosFs::read_byte(int handle, uint8_t& b) {
  int err = peek_byte(handle, b);
  if (err == 0) ++file_of(handle)->pos;
  return err;
}

int DosFs::peek_byte(int handle, uint8_t& b) {
  int err = 0;
  OpenFile* f = read_file_of(handle, err);
  if (!f) return err;
  if (!f->fill(err)) return err ? err : kInputPastEnd;
  b = static_cast<uint8_t>(f->buffer[f->pos]);
  return 0;
}

int DosFs::read_up_to(int handle, std::string_view stops, std::string_view dropped, size_t keep,
                      Bytes& out) {
  int err = 0;
  OpenFile* f = read_file_of(handle, err);
  if (!f) return err;
  const ByteSet stop(stops), drop(dropped);
  const bool nul_stops = stops.find('\0') != std::string_view::npos;
  size_t kept = 0;
  for (;;) {
    // Once nothing more is kept, a hole of the file (NUL bytes that are not
    // on the disk) is passed over without reading it.
    // A noted file is read whole, as its bytes are compared later.
    if (kept == keep && !nul_stops && f->pos == f->buffer.size() && !f->content) f->skip_hole();
    if (!f->fill(err)) break;
    const char* from = f->buffer.data() + f->pos;
    const char* end = f->buffer.data() + f->buffer.size();
    const char* at = find_stop(from, end, stop, stops);
    for (const char* c = from; c < at && kept < keep; ++c) {
      if (drop(*c)) continue;
      out += *c;
      ++kept;
    }
    f->pos += static_cast<size_t>(at - from);
    if (at < end) break;
  }
  return err;
}

int DosFs::skip_over(int handle, std::string_view set) {
  int err = 0;
  OpenFile* f = read_file_of(handle, err);
  if (!f) return err;
  const ByteSet in(set);
  while (f->fill(err)) {
    while (f->pos < f->buffer.size() && in(f->buffer[f->pos])) ++f->pos;
    if (f->pos < f->buffer.size()) break;
  }
  return err;
}

void DosFs::flush_pending(OpenFile& f) {
  if (!f.error && write_fault()) f.error = dos_error_from_errno(write_fault(), true);
  if (!f.error) {
    f.written.update(f.pending);
    if (int e = write_all(f.fd, f.pending)) f.error = dos_error_from_errno(e, true);
  }
  f.pending.clear();
}

int DosFs::write_bytes(int handle, std::string_view bytes) {
  OpenFile* f = file_of(handle);
  if (!f) return kBadFileNumber;
  if (!f->writing) return kBadFileMode;
  if (f->error) return f->error;
  f->synced = false;
  f->pending.append(bytes);
  if (f->pending.size() >= kWriteBuffer) flush_pending(*f);
  return f->error;
}

// Whether the name of a write to an existing file now leads to another file
// than the one it led to when this program read or last wrote it (a link
// pointed elsewhere), or that file no longer holds the very bytes it held
// then. The same bytes written anew, or only touched, are no change.
bool DosFs::changed_since_noted(const OpenFile& f) const {
  const std::string real = real_path_of(f.name_path);
  if (real.empty()) return false;  // gone meanwhile: it is made anew
  if (auto it = named_.find(f.name_path); it != named_.end() && it->second != real) return true;
  if (real != f.target_path) return true;  // pointed elsewhere while the month was written
  auto it = noted_.find(real);
  return it != noted_.end() && !holds_noted_bytes(real, it->second);
}

int DosFs::commit(OpenFile& f) {
  flush_pending(f);
  if (!f.error && !f.synced && fsync(f.fd) != 0) f.error = dos_error_from_errno(errno, true);
  if (!f.error && f.only_if_unchanged && f.target_existed && changed_since_noted(f))
    f.error = kChangedMeanwhile;
  // A file that was not there when the write began and has come since was
  // written by someone else, who never read this one's content: it stays.
  if (!f.error && f.only_if_unchanged && !f.target_existed) {
    if (!rename_without_replacing(f.temp_path, f.target_path))
      f.error = errno == EEXIST ? kChangedMeanwhile : dos_error_from_errno(errno, false);
  } else if (!f.error && rename(f.temp_path.c_str(), f.target_path.c_str()) != 0) {
    f.error = dos_error_from_errno(errno, false);  // ENOENT here: the directory has gone
  }
  if (f.error) unlink(f.temp_path.c_str());
  // Only now, with the temporary file gone or under its name, does its lock
  // go (fsync has put every byte on the disk, so the close loses none).
  close(f.fd);
  f.fd = -1;
  if (f.error) return f.error;
  if (f.only_if_unchanged) {
    const std::string real = real_path_of(f.target_path);
    noted_[real] = {true, f.written.length(), f.written.digest()};
    named_[f.name_path] = real;
  }
  // Make the rename itself durable; the new content is in place either way.
  sync_directory(parent_of(f.target_path));
  return 0;
}

// Whether a commit would refuse to put f in place, seen before it comes to
// that (so the change log never records a save that cannot happen).
bool DosFs::refuses_replacement(const OpenFile& f) const {
  if (!f.only_if_unchanged) return false;
  if (f.target_existed) return changed_since_noted(f);
  struct stat st {};
  return lstat(f.target_path.c_str(), &st) == 0;
}

int DosFs::flush_all() {
  int first = 0;
  for (auto& f : files_) {
    if (!f || !f->writing) continue;
    flush_pending(*f);
    if (!f->error && !f->synced) {
      if (fsync(f->fd) == 0)
        f->synced = true;
      else
        f->error = dos_error_from_errno(errno, true);
    }
    if (!f->error && refuses_replacement(*f)) f->error = kChangedMeanwhile;
    if (f->error && !first) first = f->error;
  }
  return first;
}

void DosFs::discard_all() {
  for (auto& f : files_) {
    if (!f) continue;
    if (!f->writing) {
      note_content(*f);
      continue;
    }
    unlink(f->temp_path.c_str());
    close(f->fd);
    f->fd = -1;
  }
  files_.clear();
}

namespace {

// Opens the file at path for appending, created when missing, but only as a
// regular file of its own: a symbolic link in its place is not followed and
// nothing else (a FIFO, a device) is taken. -1 with errno set, or with
// errno 0 and what stands there in `what`.
int open_for_append(const std::string& path, std::string& what) {
  const int fd =
      open(path.c_str(),
           O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  struct stat st {};
  if (fd < 0) {
    const int e = errno;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      what = "ist eine symbolische Verknüpfung, keine Datei";
    else if (e == EISDIR)
      what = "ist ein Ordner";
    errno = what.empty() ? e : 0;
    return -1;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int e = errno;
    close(fd);
    what = S_ISDIR(st.st_mode) ? "ist ein Ordner" : "ist keine reguläre Datei";
    errno = S_ISREG(st.st_mode) ? e : 0;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

int DosFs::append_synced(const Bytes& path, std::string_view bytes, std::string* why) {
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
  do locked = flock(fd, LOCK_EX);
  while (locked != 0 && errno == EINTR);
  struct stat st {};
  int error = fstat(fd, &st) == 0 ? 0 : dos_error_from_errno(errno, true);
  const off_t old_size = st.st_size;
  // A file whose last line lost its end (cut by hand, or by a failure of an
  // older version) gets one first, so that what is appended is a line of its own.
  std::string text;
  char last = '\n';
  if (!error && old_size > 0 && pread(fd, &last, 1, old_size - 1) == 1 && last != '\n') text = "\n";
  text.append(bytes);
  const bool sized = !error;
  int sys_error = 0;
  if (!error) {
    if (int e = write_all(fd, text)) error = dos_error_from_errno(sys_error = e, true);
  }
  if (!error && fsync(fd) != 0) error = dos_error_from_errno(sys_error = errno, true);
  if (error && sized && fstat(fd, &st) == 0 && st.st_size > old_size) {
    // Nothing half stays behind: the next append would run on from it.
    if (ftruncate(fd, old_size) == 0) fsync(fd);
  }
  if (close(fd) != 0 && !error) error = dos_error_from_errno(sys_error = errno, true);
  if (error) return failed(error, system_reason(sys_error ? sys_error : EIO));
  if (!t.found) {
    // A new file: its name must last as well as its content.
    sync_directory(t.dir.host_path());
  }
  return 0;
}

int DosFs::close_all() {
  int first = 0;
  for (auto& f : files_) {
    if (!f) continue;
    if (!f->writing) {
      note_content(*f);
      continue;
    }
    int err = commit(*f);
    if (err && !first) first = err;
  }
  files_.clear();
  return first;
}

std::string DosFs::host_path(const Bytes& dos_path) {
  DosPath p;
  if (parse_dos_path(dos_path, current_, p) != 0) return "";
  bool dir = p.dir_form || p.parts.back() == "." || p.parts.back() == "..";
  if (dir) {
    Place place;
    return find_dir(dos_path, place) == 0 ? place.host_path() : "";
  }
  Target t;
  return find_file(dos_path, t) == 0 ? t.host_path() : "";
}

Bytes DosFs::dos_path_of(const std::string& host_path, char drive) {
  return dos_form_of(host_path, true, drive);
}

Bytes DosFs::dos_path_of_dir(const std::string& host_dir) {
  const Bytes path = dos_form_of(host_dir, false, 'C');
  return path.empty() ? path : path + "\\";
}

Bytes DosFs::dos_form_of(const std::string& host_path, bool file, char drive) {
  drive = upper_letter(drive);
  auto it = drives_.find(drive);
  if (it == drives_.end() || it->second.host_root.empty()) return "";
  const std::string& root = it->second.host_root;
  std::string rel;
  if (!relative_to_root(root, host_path, rel)) {
    // Resolved as far as the directory: a file keeps the name it was given.
    const size_t end = file ? host_path.rfind('/') + 1 : host_path.size();
    if (end == 0 || !path_under_root(root, host_path.substr(0, end), rel)) return "";
    if (file) rel += "/" + host_path.substr(end);
  }
  const std::vector<std::string> parts = host_parts(rel);
  std::vector<std::string> host;
  std::vector<Bytes> names;
  if ((file && parts.empty()) ||
      follow_host_parts(root, parts, file, host, names, *listings_) != parts.size())
    return "";
  Bytes path = Bytes(1, drive) + ":";
  for (const Bytes& n : names) path += "\\" + n;
  return path;
}

namespace {

// The directory names a DOS directory path (without its drive) leads to, in
// capitals, "." and ".." done: from the root, or for a relative path from
// the parts `from` (its drive's current directory). Only the text counts.
std::vector<Bytes> dir_parts(std::string_view path, std::vector<Bytes> from) {
  if (!path.empty() && path[0] == '\\') from.clear();
  for (size_t at = 0; at <= path.size();) {
    size_t sep = path.find('\\', at);
    std::string_view part = path.substr(at, sep == std::string_view::npos ? path.npos : sep - at);
    at = sep == std::string_view::npos ? path.size() + 1 : sep + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!from.empty()) from.pop_back();
      continue;
    }
    from.push_back(dos_upper(part));
  }
  return from;
}

// The drive letter in front of a path ("D:..."), taken off it; else current.
char take_drive(std::string_view& path, char current) {
  if (path.size() < 2 || path[1] != ':') return current;
  const char letter = upper_letter(path[0]);
  path.remove_prefix(2);
  return letter;
}

}  // namespace

Bytes DosFs::nearest_existing_dir(const Bytes& dir) {
  std::string_view path = dir;
  const char letter = take_drive(path, current_);
  auto it = drives_.find(letter);
  if (it == drives_.end()) {
    Bytes here = current_dir(current_);
    if (here.empty()) return "C:\\";
    return here.back() == '\\' ? here : here + "\\";
  }
  Bytes root = Bytes(1, letter) + ":\\";
  const Drive& d = it->second;
  if (d.host_root.empty()) return root;
  // The wanted parts as DOS names from the root, then down as far as they exist.
  const std::vector<Bytes> wanted = dir_parts(path, d.cwd_names);
  Place place;
  place.drive = letter;
  place.root = d.host_root;
  // Down as far as the parts exist: what walk_dirs followed before it failed.
  walk_dirs(wanted, wanted.size(), place.root, place.host, place.names, *listings_);
  return Bytes(1, letter) + ":" + dos_dir_of(place.names);
}

Bytes DosFs::full_dir(const Bytes& dir) const {
  std::string_view path = dir;
  const char letter = take_drive(path, current_);
  auto it = drives_.find(letter);
  const std::vector<Bytes> from = it != drives_.end() ? it->second.cwd_names : std::vector<Bytes>{};
  return Bytes(1, letter) + ":" + dos_dir_of(dir_parts(path, from));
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
    if (lstat(join_host(dir, spelling).c_str(), &st) == 0 || errno != ENOENT) return true;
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
  int err = fault ? fault : write_all(fd, bytes);
  if (!err && fsync(fd) != 0) err = errno;
  if (!err) return fd;
  unlink(temp.c_str());
  close(fd);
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
  if (n < 0) unlink(temp.c_str());
  close(fd);  // its lock goes once the file has its name, or is gone
  if (n < 0) {
    return out.sys_errno == EEXIST ? kFileAlreadyExists : dos_error_from_errno(out.sys_errno, true);
  }
  out.dos_path = Bytes(1, place.drive) + ":" + dos_dir_of(place.names) + names[n];
  out.host_path = join_host(out.host_dir, host_names[n]);
  return 0;
}

int DosFs::remove_stale_temp_files(const Bytes& dir) {
  Place place;
  if (find_dir(dir, place) != 0) return 0;  // "": the current one
  return remove_dead_temp_files(place.host_path());
}

int dos_error_from_errno(int err, bool last_part) {
  switch (err) {
    case ENOENT:
      return last_part ? kFileNotFound : kPathNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
      return kPathFileAccessError;
    case EROFS:
      return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
      return kDiskFull;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case EIO:
      return kDeviceIoError;
    case ENAMETOOLONG:
    case EINVAL:
      return kBadFileName;
    case ENXIO:
    case ENODEV:
      return kDeviceUnavailable;
    default:
      return kDeviceIoError;
  }
}

}  // namespace tb
