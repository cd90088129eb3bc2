// Drives, current directories and paths: a DOS path taken apart and walked
// down the host directories, the DOS form of a host path, the directory
// search, and the program's error numbers for the system's.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/dosfs/dos_names.h"
#include "platform/dosfs/dosfs_parts.h"

namespace tb {

using namespace dos_detail;

namespace {

// A DOS path taken apart: drive, whether it starts at the root, the parts in
// capitals ("." and ".." kept) and whether it ends with "\" or has no parts.
struct DosPath {
  char drive = 'C';
  bool absolute = false;
  std::vector<Bytes> parts;
  bool dir_form = false;
};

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
    const std::optional<HostEntry> e = listing->dos_entry(part);
    if (!e || e->kind != Kind::kDir) return kPathNotFound;
    host.emplace_back(e->host);
    names.emplace_back(e->dos);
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
    const std::optional<HostEntry> e = listing->host_entry(parts[k]);
    const Kind wanted = last_is_file && k + 1 == parts.size() ? Kind::kFile : Kind::kDir;
    if (!e || e->kind != wanted) return k;
    host.emplace_back(e->host);
    names.emplace_back(e->dos);
    dir = join_host(dir, host.back());
  }
  return parts.size();
}

}  // namespace

void DosFs::hold_listings() { listings_->hold = DirListings::Hold::kRun; }

void DosFs::hold_listings_per_step() {
  if (listings_->hold == DirListings::Hold::kStep) return;
  listings_->hold = DirListings::Hold::kStep;
  listings_->end_step();
}

void DosFs::read_listings_anew() {
  listings_->hold = DirListings::Hold::kLast;
  listings_->held.clear();
}

void DosFs::end_step() { listings_->end_step(); }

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
  if (sys().stat(place.host_path().c_str(), &st) != 0) return dos_error_from_errno(errno, false);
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
  if (const std::optional<HostEntry> e = listing->dos_entry(target.name)) {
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
  return search(pattern, include_dirs, [&out](std::string_view name, uint8_t attr) {
    out.push_back({Bytes(name), attr});
    return true;
  });
}

int DosFs::search(const Bytes& pattern, bool include_dirs, const SearchVisit& each) {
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
  // In the order of the DOS names.
  for (uint32_t k : listing->by_dos) {
    const HostEntry e = listing->entry(k);
    if (e.kind == Kind::kOther || (e.kind == Kind::kDir && !include_dirs)) continue;
    if (!dos_wildcard_match(name, e.dos)) continue;
    if (!each(e.dos, e.kind == Kind::kDir ? kAttrDirectory : uint8_t{0})) break;
  }
  return 0;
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
