// Files open by handle: read through a buffer (noting the bytes read where
// a save must see whether someone else changed the file), written to a
// temporary file beside the old one and put in its place at the close.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bitset>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/dosfs/dosfs_parts.h"
#include "platform/dosfs/temp_files.h"
#include "platform/sha256.h"
#include "platform/write_all.h"

namespace tb {

using namespace dos_detail;

namespace {

constexpr size_t kWriteBuffer = size_t{64} * 1024;
constexpr size_t kReadBuffer = size_t{64} * 1024;

}  // namespace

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
  // A new file: the directory it goes to, its host and DOS name there.
  std::string dir_path;
  std::string host_name;
  Bytes dos_name;
  int error = 0;        // first write error, an error number
  bool synced = false;  // flush_all has put everything written on the disk

  ~OpenFile() {
    if (fd >= 0) sys().close(fd);
  }
  // For reading, with the buffer used up: moves on to where the file holds
  // data again, when it has a hole here.
  void skip_hole() {
    off_t here = sys().lseek(fd, 0, SEEK_CUR);
    if (here < 0) return;
    if (sys().lseek(fd, here, SEEK_DATA) < 0 && errno == ENXIO) sys().lseek(fd, 0, SEEK_END);
  }
  // For reading: true when a byte is waiting at pos; false at the end of the
  // file, or with err set when the read failed.
  bool fill(int& err) {
    if (pos < buffer.size()) return true;
    buffer.resize(kReadBuffer);
    pos = 0;
    for (;;) {
      ssize_t n = sys().read(fd, buffer.data(), buffer.size());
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
  const int fd = sys().open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0);
  if (fd < 0) return false;
  struct stat st {};
  bool same = sys().fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<uint64_t>(st.st_size) == noted.size;
  Sha256 now;
  std::string buffer(kReadBuffer, '\0');
  while (same) {
    const ssize_t n = sys().read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) same = false;
    if (n <= 0) break;
    now.update(std::string_view(buffer.data(), static_cast<size_t>(n)));
  }
  sys().close(fd);
  return same && now.length() == noted.size && now.digest() == noted.content;
}

}  // namespace

DosFs::DosFs(const int* write_fault)
    : listings_(std::make_unique<DirListings>()), write_fault_(write_fault) {}

DosFs::~DosFs() { close_all(); }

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
  int fd = sys().open(t.host_path().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
  if (fd < 0) return dos_error_from_errno(errno, true);
  auto f = std::make_unique<OpenFile>();
  f->fd = fd;
  struct stat st {};
  if (sys().fstat(fd, &st) != 0) return dos_error_from_errno(errno, true);
  if (!S_ISREG(st.st_mode)) return kPathFileAccessError;
  sys().fcntl(fd, F_SETFL, sys().fcntl(fd, F_GETFL, 0) & ~O_NONBLOCK);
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
  f->dir_path = t.dir.host_path();
  f->host_name = t.host_name;
  f->dos_name = t.name;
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
    // The kept bytes go over in runs between dropped ones: with none
    // dropped, all up to the stop at once.
    for (const char* c = from; c < at && kept < keep;) {
      const char* run_end = dropped.empty() ? at : std::find_if(c, at, drop);
      const size_t n = std::min(static_cast<size_t>(run_end - c), keep - kept);
      out.append(c, n);
      kept += n;
      c = run_end < at ? run_end + 1 : at;  // past the dropped byte
    }
    f->pos += static_cast<size_t>(at - from);
    if (at < end) break;
  }
  return err;
}

int DosFs::read_bytes(int handle, size_t most, Bytes& out) {
  int err = 0;
  OpenFile* f = read_file_of(handle, err);
  if (!f) return err;
  size_t taken = 0;
  while (taken < most && f->fill(err)) {
    const size_t n = std::min(most - taken, f->buffer.size() - f->pos);
    out.append(f->buffer.data() + f->pos, n);
    f->pos += n;
    taken += n;
  }
  if (err != 0) return err;
  return taken == 0 && most > 0 ? kInputPastEnd : 0;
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
    if (int e = write_all(f.fd, f.pending, sys().write)) f.error = dos_error_from_errno(e, true);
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
  if (!f.error && !f.synced && sys().fsync(f.fd) != 0) f.error = dos_error_from_errno(errno, true);
  if (!f.error && f.only_if_unchanged && f.target_existed && changed_since_noted(f))
    f.error = kChangedMeanwhile;
  // A file that was not there when the write began and has come since was
  // written by someone else, who never read this one's content: it stays.
  if (!f.error && f.only_if_unchanged && !f.target_existed) {
    if (!rename_without_replacing(f.temp_path, f.target_path))
      f.error = errno == EEXIST ? kChangedMeanwhile : dos_error_from_errno(errno, false);
  } else if (!f.error && sys().rename(f.temp_path.c_str(), f.target_path.c_str()) != 0) {
    f.error = dos_error_from_errno(errno, false);  // ENOENT here: the directory has gone
  }
  if (f.error) sys().unlink(f.temp_path.c_str());
  // Only now, with the temporary file gone or under its name, does its lock
  // go (fsync has put every byte on the disk, so the close loses none).
  sys().close(f.fd);
  f.fd = -1;
  if (f.error) return f.error;
  if (!f.target_existed) listings_->add_file(f.dir_path, f.host_name, f.dos_name);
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
  return sys().lstat(f.target_path.c_str(), &st) == 0;
}

int DosFs::flush_all() {
  int first = 0;
  for (auto& f : files_) {
    if (!f || !f->writing) continue;
    flush_pending(*f);
    if (!f->error && !f->synced) {
      if (sys().fsync(f->fd) == 0)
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
    sys().unlink(f->temp_path.c_str());
    sys().close(f->fd);
    f->fd = -1;
  }
  files_.clear();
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

}  // namespace tb
