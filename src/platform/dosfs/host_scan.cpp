#include "platform/dosfs/host_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <set>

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

// Reads a host directory with the DOS names of its entries. Dot files are left
// out, so they can neither be listed nor reached. Returns 0 or an errno value.

int scan_dir(const std::string& dir, std::vector<HostEntry>& out,
             std::vector<std::string>& temp_names, ShortNames& memory) {
  out.clear();
  DIR* d = sys().opendir(dir.c_str());
  if (!d) return errno;
  std::vector<std::pair<std::string, Kind>> found;
  int err = 0;
  for (;;) {
    errno = 0;
    dirent* e = sys().readdir(d);
    if (!e) {
      err = errno;
      break;
    }
    std::string name = e->d_name;
    if (name.empty() || name[0] == '.') {
      if (is_temp_file_name(name)) temp_names.push_back(std::move(name));
      continue;
    }
    Kind kind = Kind::kOther;
    if (e->d_type == DT_REG) {
      kind = Kind::kFile;
    } else if (e->d_type == DT_DIR) {
      kind = Kind::kDir;
    } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      struct stat st;
      if (sys().stat(join_host(dir, name).c_str(), &st) == 0) kind = kind_of(st);
    }
    found.emplace_back(std::move(name), kind);
  }
  sys().closedir(d);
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

}  // namespace

}  // namespace tb::dos_detail

namespace tb {

using namespace dos_detail;

int DirListings::read(const std::string& dir, const Listing*& out) {
  if (auto it = held.find(dir); it != held.end() && hold != Hold::kLast) {
    out = &it->second;
    return 0;
  }
  Listing listing;
  if (int err = scan_dir(dir, listing.entries, listing.temp_names, short_names)) return err;
  for (size_t k = 0; k < listing.entries.size(); ++k) {
    listing.by_dos.emplace(listing.entries[k].dos, k);
    listing.by_host.emplace(listing.entries[k].host, k);
  }
  if (hold == Hold::kLast) held.clear();
  Listing& kept = held[dir];
  kept = std::move(listing);
  out = &kept;
  return 0;
}

void DirListings::add_file(const std::string& dir, const std::string& host, const Bytes& dos) {
  auto it = held.find(dir);
  if (it == held.end() || it->second.by_host.count(host)) return;
  Listing& listing = it->second;
  listing.by_host.emplace(host, listing.entries.size());
  listing.by_dos.emplace(dos, listing.entries.size());
  listing.entries.push_back({host, dos, Kind::kFile});
}

}  // namespace tb
