// The entry list of the file dialog under any names. The input is a list of
// names, one per line. First the names themselves are ordered as entries;
// then they become host names in a fresh directory (the first byte of a line
// only chooses: lowest bit set for a directory, else a file), which the dialog lists
// through the DOS drive. Both lists must keep the drive entry first, the
// directories before the files, each group in byte order, at most 512
// entries; the listed names must be distinct 8.3 names in capitals, one for
// each host name that is no dot file, each leading back to its own host name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "filedialog/dialog_texts.h"
#include "filedialog/dir_list.h"
#include "filedialog/entry_list.h"
#include "fuzz_drive.h"
#include "platform/dosfs/dos_names.h"

namespace tb::fuzz {
namespace {

constexpr size_t kMaxHostNames = 48;

bool is_dir_entry(const Bytes& e) { return !e.empty() && e.back() == '\\'; }

std::vector<Bytes> lines_of(std::string_view bytes) {
  std::vector<Bytes> out;
  size_t start = 0;
  while (start <= bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    out.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Drive entry first, then directories, then files, each group ascending.
void check_order(const EntryList& list, int last) {
  require(last == static_cast<int>(list.size()), "the last entry number is not the list size");
  require(list.size() <= static_cast<size_t>(kMaxEntries), "more than 512 entries");
  if (list.empty()) return;
  size_t i = 1;
  while (i < list.size() && is_dir_entry(list[i])) ++i;
  size_t first_file = i;
  for (; i < list.size(); ++i) require(!is_dir_entry(list[i]), "a directory after a file");
  require(std::is_sorted(list.begin() + 1, list.begin() + first_file), "directories out of order");
  require(std::is_sorted(list.begin() + first_file, list.end()), "files out of order");
}

void order_names(const std::vector<Bytes>& lines) {
  EntryList list = lines;
  int last = order_entry_list(list);
  check_order(list, last);

  EntryList given(lines.begin(), std::find(lines.begin(), lines.end(), Bytes{}));
  if (given.empty()) {
    require(list.empty(), "entries from an empty list");
    return;
  }
  require(list[0] == given[0], "the drive entry moved");
  std::multiset<Bytes> in(given.begin(), given.end()), out(list.begin(), list.end());
  if (given.size() <= static_cast<size_t>(kMaxEntries)) {
    require(in == out, "ordering lost or invented entries");
  } else {
    for (const Bytes& e : out) require(in.count(e) >= out.count(e), "ordering invented entries");
  }
}

// A host name from a line: no "/" or NUL, at most 200 bytes, not "." or "..".
std::string host_name(const Bytes& line) {
  if (line.empty()) return "";
  std::string name;
  for (char c : line.substr(1))
    if (c != '/' && c != '\0') name += c;
  if (name.size() > 200) name.resize(200);
  if (name.empty() || name == "." || name == "..") return "";
  return name;
}

void list_host_names(const FuzzDrive& drive, const std::vector<Bytes>& lines) {
  const std::string host_dir = drive.kasse + "/L";
  std::error_code ec;
  std::filesystem::remove_all(host_dir, ec);
  std::filesystem::create_directories(host_dir);

  std::set<std::string> dirs, files;
  for (const Bytes& line : lines) {
    if (dirs.size() + files.size() >= kMaxHostNames) break;
    std::string name = host_name(line);
    if (name.empty() || dirs.count(name) || files.count(name)) continue;
    std::filesystem::path path = std::filesystem::path(host_dir) / name;
    if (line[0] & 1) {
      if (!std::filesystem::create_directory(path, ec)) continue;
      dirs.insert(name);
    } else {
      std::ofstream out(path, std::ios::binary);
      if (!out) continue;
      files.insert(name);
    }
  }
  auto listed = [](const std::set<std::string>& names) {
    return std::count_if(names.begin(), names.end(),
                         [](const std::string& n) { return n[0] != '.'; });
  };

  auto plat = drive.platform();
  Program p(*plat);
  Bytes directory = "C:\\KASSE\\L\\";
  EntryList list;
  int last = 0;
  run_to_script_end(*plat, "", [&] {
    list = build_entry_list(p, directory, "*");
    last = order_entry_list(list);
  });
  require(directory == "C:\\KASSE\\L\\", "the listed directory changed");
  check_order(list, last);
  require(list.size() >= 2 && list[0] == dialog_text::kDriveEntry &&
              std::count(list.begin(), list.end(), dialog_text::kParentEntry) == 1,
          "drive entry or parent entry missing");

  std::set<Bytes> seen;
  std::set<std::string> hosts;
  long dir_entries = 0, file_entries = 0;
  for (size_t i = 1; i < list.size(); ++i) {
    const Bytes& e = list[i];
    if (e == dialog_text::kParentEntry) continue;
    require(seen.insert(e).second, "one DOS name listed twice");
    Bytes name = is_dir_entry(e) ? e.substr(0, e.size() - 1) : e;
    require(valid_dos_name(name), "a listed name is no 8.3 name");
    require(dos_upper(name) == name, "a listed name is not in capitals");
    std::string host = plat->fs.host_path(directory + name);
    require(!host.empty(), "a listed name does not lead back to a host file");
    std::string leaf = std::filesystem::path(host).filename().string();
    require((is_dir_entry(e) ? dirs : files).count(leaf) == 1, "a listed name leads elsewhere");
    require(hosts.insert(leaf).second, "two DOS names lead to one host name");
    (is_dir_entry(e) ? dir_entries : file_entries)++;
  }
  require(dir_entries == listed(dirs), "directories missing from the list");
  require(file_entries == listed(files), "files missing from the list");
}

}  // namespace
}  // namespace tb::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const tb::fuzz::FuzzDrive drive;
  auto lines = tb::fuzz::lines_of(std::string_view(reinterpret_cast<const char*>(data), size));
  tb::fuzz::order_names(lines);
  tb::fuzz::list_host_names(drive, lines);
  return 0;
}
