#pragma once
// The host folder scan: one host directory read as DOS sees it, each entry
// under its DOS name (its own 8.3 name in capitals, or a short name
// NAME~N.EXT), and the listings of a run with the short names handed out.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437/cp437.h"
#include "platform/dosfs/dos_names.h"

namespace tb::dos_detail {

enum class Kind : uint8_t { kFile, kDir, kOther };

// One host directory entry under the DOS name it is known by; its names are
// views into the listing, valid as long as the listing is and nothing is
// added to it.
struct HostEntry {
  std::string_view host;
  std::string_view dos;
  Kind kind;
};

// Short names handed out so far, per host directory and host name.
using ShortNames = std::map<std::string, std::map<std::string, Bytes>>;
// A host directory as DOS sees it, its entries found by either name.
struct Listing {
  // The temporary files of unfinished writes in it, which it lists not.
  std::vector<std::string> temp_names;
  // The entries by host name, those this file system made after the reading
  // at the end; their kinds beside them.
  NameTable names;
  std::vector<Kind> kinds;
  size_t sorted = 0;
  // All entries by DOS name.
  std::vector<uint32_t> by_dos;

  size_t size() const { return kinds.size(); }
  HostEntry entry(size_t k) const { return {names.host(k), names.dos(k), kinds[k]}; }
  std::optional<HostEntry> dos_entry(std::string_view dos_name) const;
  std::optional<HostEntry> host_entry(std::string_view host_name) const;
  // A file made after the reading.
  void add(std::string_view host, std::string_view dos, Kind kind);
};

}  // namespace tb::dos_detail

namespace tb {

// The directories read so far: the short names handed out in each, and the
// listings held: the last one read, those of the step, or those of the run.
struct DirListings {
  enum class Hold { kLast, kStep, kRun };
  dos_detail::ShortNames short_names;
  Hold hold = Hold::kLast;
  std::map<std::string, dos_detail::Listing> held;

  // Reads dir, or takes it as held: 0 and the listing, valid to the next
  // read (kLast) or to the end of the step; else an errno.
  int read(const std::string& dir, const dos_detail::Listing*& out);
  // A file this file system made in dir, under its host and DOS name: a
  // listing of dir held already shows it.
  void add_file(const std::string& dir, std::string_view host, std::string_view dos);
  void end_step() {
    if (hold == Hold::kStep) held.clear();
  }
};

}  // namespace tb
