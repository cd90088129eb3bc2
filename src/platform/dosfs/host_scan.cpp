#include "platform/dosfs/host_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/dosfs/dos_names.h"
#include "platform/dosfs/host_calls.h"
#include "platform/dosfs/host_paths.h"
#include "platform/dosfs/temp_files.h"

namespace tb::dos_detail {

namespace {

Kind kind_of(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return Kind::kFile;
  if (S_ISDIR(st.st_mode)) return Kind::kDir;
  return Kind::kOther;
}

// Birth time of a host entry in nanoseconds, 0 where the file system keeps none.
int64_t birth_time(const std::string& path) {
  struct statx stx;
  if (sys().statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &stx) != 0) return 0;
  if (!(stx.stx_mask & STATX_BTIME)) return 0;
  return int64_t{stx.stx_btime.tv_sec} * 1'000'000'000 + stx.stx_btime.tv_nsec;
}

// A name as read, in the order of the reading.
struct Found {
  uint32_t at;
  uint16_t len;
  Kind kind;
};

// Reads a host directory's names, leaving dot files out, so they can neither
// be listed nor reached; the names one after another in text. Returns 0 or
// an errno value.
int read_names(const std::string& dir, std::string& text, std::vector<Found>& found,
               std::vector<std::string>& temp_names) {
  DIR* d = sys().opendir(dir.c_str());
  if (!d) return errno;
  int err = 0;
  for (;;) {
    errno = 0;
    dirent* e = sys().readdir(d);
    if (!e) {
      err = errno;
      break;
    }
    const std::string_view name = e->d_name;
    if (name.empty() || name[0] == '.') {
      if (is_temp_file_name(std::string(name))) temp_names.emplace_back(name);
      continue;
    }
    Kind kind = Kind::kOther;
    if (e->d_type == DT_REG) {
      kind = Kind::kFile;
    } else if (e->d_type == DT_DIR) {
      kind = Kind::kDir;
    } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      struct stat st;
      if (sys().stat(join_host(dir, std::string(name)).c_str(), &st) == 0) kind = kind_of(st);
    }
    if (text.size() + name.size() > UINT32_MAX) {
      err = EOVERFLOW;
      break;
    }
    found.push_back({static_cast<uint32_t>(text.size()), static_cast<uint16_t>(name.size()), kind});
    text += name;
  }
  sys().closedir(d);
  return err;
}

// Reads a host directory with the DOS names of its entries. Returns 0 or an
// errno value.
int scan_dir(const std::string& dir, Listing& out, ShortNames& memory) {
  std::vector<Found> found;
  {
    std::string text;
    if (int err = read_names(dir, text, found, out.temp_names)) return err;
    auto name_of = [&text](const Found& f) { return std::string_view(text).substr(f.at, f.len); };
    std::sort(found.begin(), found.end(),
              [&](const Found& a, const Found& b) { return name_of(a) < name_of(b); });
    out.names.text.reserve(text.size() + text.size() / 4);
    out.names.entries.reserve(found.size());
    out.kinds.reserve(found.size());
    for (const Found& f : found) {
      if (!out.names.add_host(name_of(f))) return EOVERFLOW;
      out.kinds.push_back(f.kind);
    }
  }
  found = {};
  NameTable& names = out.names;
  const size_t count = names.entries.size();
  for (size_t k = 0; k < count; ++k)
    if (std::optional<Bytes> own = dos_form_of_host_name(names.host(k))) names.set_dos(k, *own);
  // Birth times only where a short name is needed and may be contested.
  std::map<std::string, Bytes>& earlier = memory[dir];
  const std::vector<size_t> changed = give_dos_names(names, earlier, [&](size_t k) {
    return birth_time(join_host(dir, std::string(names.host(k))));
  });
  out.sorted = count;
  out.by_dos.resize(count);
  for (size_t k = 0; k < count; ++k) out.by_dos[k] = static_cast<uint32_t>(k);
  auto dos_before = [&](uint32_t a, uint32_t b) { return names.dos(a) < names.dos(b); };
  if (!std::is_sorted(out.by_dos.begin(), out.by_dos.end(), dos_before))
    std::sort(out.by_dos.begin(), out.by_dos.end(), dos_before);
  // Entries that have gone stay remembered, so their short names are handed
  // out to no one else during the run; unless an 8.3 host name of that very
  // form has come, which is then found under its own name.
  std::erase_if(earlier, [&](const auto& e) {
    return names.find_host(e.first, count) != count || out.dos_entry(e.second);
  });
  for (size_t k : changed) earlier[std::string(names.host(k))] = Bytes(names.dos(k));
  return 0;
}

// The first of the entries by DOS name not before name.
std::vector<uint32_t>::const_iterator first_by_dos(const Listing& l, std::string_view name) {
  return std::lower_bound(l.by_dos.begin(), l.by_dos.end(), name,
                          [&](uint32_t k, std::string_view n) { return l.names.dos(k) < n; });
}

}  // namespace

std::optional<HostEntry> Listing::dos_entry(std::string_view dos_name) const {
  auto it = first_by_dos(*this, dos_name);
  if (it == by_dos.end() || names.dos(*it) != dos_name) return std::nullopt;
  return entry(*it);
}

std::optional<HostEntry> Listing::host_entry(std::string_view host_name) const {
  size_t k = names.find_host(host_name, sorted);
  if (k == size())
    for (k = sorted; k < size() && names.host(k) != host_name;) ++k;
  if (k == size()) return std::nullopt;
  return entry(k);
}

void Listing::add(std::string_view host, std::string_view dos, Kind kind) {
  if (!names.add_host(host)) return;  // seen at the next reading
  const size_t k = size();
  names.set_dos(k, dos);
  kinds.push_back(kind);
  auto at = std::upper_bound(by_dos.begin(), by_dos.end(), names.dos(k),
                             [&](std::string_view n, uint32_t j) { return n < names.dos(j); });
  by_dos.insert(at, static_cast<uint32_t>(k));
}

}  // namespace tb::dos_detail

namespace tb {

using namespace dos_detail;

int DirListings::read(const std::string& dir, const Listing*& out) {
  if (auto it = held.find(dir); it != held.end() && hold != Hold::kLast) {
    out = &it->second;
    return 0;
  }
  // The listing read before goes first, so that two big ones are never held
  // at once.
  if (hold == Hold::kLast) held.clear();
  Listing listing;
  if (int err = scan_dir(dir, listing, short_names)) return err;
  Listing& kept = held[dir];
  kept = std::move(listing);
  out = &kept;
  return 0;
}

void DirListings::add_file(const std::string& dir, std::string_view host, std::string_view dos) {
  auto it = held.find(dir);
  if (it == held.end() || it->second.host_entry(host)) return;
  it->second.add(host, dos, Kind::kFile);
}

}  // namespace tb
