#pragma once
// What the files of the DOS file system share: a directory and a file name
// as a path reached them, and the host and DOS forms of a directory.
#include <string>
#include <vector>

#include "platform/dosfs/dos_names.h"
#include "platform/dosfs/dosfs.h"
#include "platform/dosfs/host_calls.h"
#include "platform/dosfs/host_paths.h"
#include "platform/dosfs/host_scan.h"
#include "platform/error.h"

namespace tb {

namespace dos_detail {

inline std::string host_dir_of(const std::string& root, const std::vector<std::string>& parts) {
  std::string path = root;
  for (const auto& p : parts) path = join_host(path, p);
  return path;
}

inline Bytes dos_dir_of(const std::vector<Bytes>& names) {
  Bytes out = "\\";
  for (const auto& n : names) out += n + "\\";
  return out;
}

inline char upper_letter(char c) { return static_cast<char>(ascii_upper(static_cast<uint8_t>(c))); }

// As DOS reports a file another program holds.
constexpr int kChangedMeanwhile = kPathFileAccessError;

}  // namespace dos_detail

struct DosFs::Place {
  char drive = 'C';
  std::string root;
  std::vector<std::string> host;
  std::vector<Bytes> names;
  std::string host_path() const { return dos_detail::host_dir_of(root, host); }
};

struct DosFs::Target {
  Place dir;
  Bytes name;  // DOS name as typed, in capitals
  bool found = false;
  dos_detail::Kind kind = dos_detail::Kind::kFile;
  std::string host_name;  // the existing host name, or the one a new file gets
  std::string host_path() const { return join_host(dir.host_path(), host_name); }
};

}  // namespace tb
