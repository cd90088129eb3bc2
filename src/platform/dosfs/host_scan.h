#pragma once
// The host folder scan: one host directory read as DOS sees it, each entry
// under its DOS name (its own 8.3 name in capitals, or a short name
// NAME~N.EXT), and the listings of a run with the short names handed out.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/cp437/cp437.h"

namespace tb::dos_detail {

enum class Kind { kFile, kDir, kOther };

// One host directory entry under the DOS name it is known by.
struct HostEntry {
  std::string host;
  Bytes dos;
  Kind kind;
};

// Short names handed out so far, per host directory and host name.
using ShortNames = std::map<std::string, std::map<std::string, Bytes>>;
// A host directory as DOS sees it, its entries found by either name.
struct Listing {
  // The temporary files of unfinished writes in it, which it lists not.
  std::vector<std::string> temp_names;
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
  void add_file(const std::string& dir, const std::string& host, const Bytes& dos);
  void end_step() {
    if (hold == Hold::kStep) held.clear();
  }
};

}  // namespace tb
