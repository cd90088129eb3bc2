#include "filedialog/dir_list.h"

#include "filedialog/dialog_texts.h"
#include "platform/dos_names.h"
#include "platform/platform.h"
#include "state/program.h"

namespace tb {
namespace {

constexpr uint8_t kTwoDisketteDrives = 64;

Bytes root_of(char drive) { return Bytes{drive, ':', '\\'}; }

// Clears the I/O error flag, runs a drive operation and reports its error;
// true when it worked.
template <typename Op>
bool try_fs(Program& p, Op op) {
  p.io_error = 0;
  int e = op();
  if (e != 0) raise_error(p, e);
  return e == 0 && p.io_error == 0;
}

bool enter_directory(Program& p, const Bytes& directory) {
  Bytes target =
      is_root(directory) ? root_of(directory[0]) : directory.substr(0, directory.size() - 1);
  return try_fs(p, [&] { return p.plat.fs.change_dir(target); });
}

void add_search(Program& p, const Bytes& pattern, bool directories, EntryList& entries) {
  std::vector<DirEntry> found;
  if (!try_fs(p, [&] { return p.plat.fs.search(pattern, true, found); })) return;
  for (const DirEntry& e : found) {
    bool is_dir = e.attr == kAttrDirectory;
    if (directories && is_dir) entries.push_back(e.name + "\\");
    if (!directories && !is_dir) entries.push_back(e.name);
  }
}

}  // namespace

AvailableDrives available_drives(Program& p) {
  AvailableDrives d;
  d.letters = (p.plat.equipment_flags() & kTwoDisketteDrives) ? "AB" : "A";
  for (char letter : Bytes("CDE")) {
    if (!p.plat.fs.has_drive(letter)) continue;
    if (try_fs(p, [&] { return p.plat.fs.change_dir(root_of(letter)); })) d.letters += letter;
  }
  for (char letter : d.letters) {
    d.spaced += ' ';
    d.spaced += letter;
  }
  return d;
}

Bytes dialog_directory(Program& p, const Bytes& directory) {
  Bytes dir = ascii_upper(directory);
  // A drive letter and ":" alone ("D:") is that drive's root once the final
  // "\" is added.
  bool names_a_drive = dir.size() >= 2 && dir[1] == ':' && (dir.size() == 2 || dir[2] == '\\') &&
                       p.plat.fs.has_drive(dir[0]);
  if (!names_a_drive) {
    // An empty text means the current directory; so does a directory on a
    // drive this machine does not have (a settings file from elsewhere).
    char drive = p.plat.fs.current_drive();
    dir = ascii_upper(p.plat.fs.current_dir(drive));
  }
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir;
}

EntryList build_entry_list(Program& p, Bytes& directory, const Bytes& filter) {
  EntryList entries;
  // A directory that is gone (a data directory of an old settings file) is
  // shown as its nearest existing parent, under that parent's own name.
  directory = p.plat.fs.nearest_existing_dir(directory);
  int e = p.plat.fs.set_current_drive(directory[0]);
  if (e != 0) raise_error(p, e);

  bool entered = enter_directory(p, directory);
  // One that exists but cannot be entered gives way to its parent as well.
  while (!entered && !is_root(directory)) {
    go_to_parent(directory);
    entered = enter_directory(p, directory);
  }

  entries.push_back(dialog_text::kDriveEntry);
  if (!is_root(directory)) entries.push_back(dialog_text::kParentEntry);
  if (!entered) return entries;  // a drive whose root cannot be entered lists nothing

  add_search(p, "*.*", true, entries);
  add_search(p, "*." + filter, false, entries);
  return entries;
}

}  // namespace tb
