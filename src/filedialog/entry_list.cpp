#include "filedialog/entry_list.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace tb {
namespace {

bool is_directory_entry(const Bytes& entry) { return !entry.empty() && entry.back() == '\\'; }

// Character codes as unsigned bytes, so the umlauts of code page 437 sort after
// the ASCII letters; std::string's comparison already works this way.
bool entry_before(const Bytes& a, const Bytes& b) { return a.compare(b) < 0; }

}  // namespace

bool is_root(const Bytes& directory) { return directory.size() == 3; }

int order_entry_list(EntryList& entries) {
  // The list ends at its first empty entry.
  auto end = std::find(entries.begin(), entries.end(), Bytes{});
  entries.erase(end, entries.end());
  if (entries.empty()) return 0;

  // d is the 0-based index of the last directory entry; the drive entry stays first.
  size_t d = 0;
  for (size_t i = 1; i < entries.size(); ++i) {
    if (is_directory_entry(entries[i])) {
      std::swap(entries[i], entries[d + 1]);
      ++d;
    }
  }
  const auto files_start = entries.begin() + static_cast<std::ptrdiff_t>(d) + 1;
  if (d >= 2) std::sort(entries.begin() + 1, files_start, entry_before);
  std::sort(files_start, entries.end(), entry_before);

  if (entries.size() > static_cast<size_t>(kMaxEntries)) entries.resize(kMaxEntries);
  return static_cast<int>(entries.size());
}

void go_to_parent(Bytes& directory) {
  if (directory.size() < 2) return;
  // Backwards from the second-to-last character to the previous "\".
  auto at = directory.rfind('\\', directory.size() - 2);
  if (at == Bytes::npos) return;
  directory.resize(at + 1);
}

void go_to_sub_directory(Bytes& directory, const Bytes& entry) { directory += entry; }

Bytes normalised_file_name(const Bytes& name, const Bytes& extension) {
  auto dot = name.find('.');
  Bytes stem = dot != Bytes::npos && dot < 9 ? name.substr(0, dot) : name;
  return stem + extension;
}

}  // namespace tb
