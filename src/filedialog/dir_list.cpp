#include "filedialog/dir_list.h"

#include "filedialog/dialog_texts.h"
#include "platform/dosfs/dos_names.h"

namespace tb {
namespace {

constexpr uint8_t kTwoDisketteDrives = 64;

Bytes root_of(char drive) { return Bytes{drive, ':', '\\'}; }

// Clears the I/O error flag, runs a drive operation and reports its error;
// true when it worked.
template <typename Op>
bool try_fs(FileAccess& f, Op op) {
  f.io_error = 0;
  int e = op();
  if (e != 0) raise_error(f, e);
  return e == 0 && f.io_error == 0;
}

bool enter_directory(FileAccess& f, const Bytes& directory) {
  Bytes target =
      is_root(directory) ? root_of(directory[0]) : directory.substr(0, directory.size() - 1);
  return try_fs(f, [&] { return f.fs.change_dir(target); });
}

// The directories, or the files, a search finds. The files come in the
// order the ordered list shows them, so only as many are taken as it can
// show: those left out are those the ordering would drop.
void add_search(FileAccess& f, const Bytes& pattern, bool directories, EntryList& entries) {
  try_fs(f, [&] {
    return f.fs.search(pattern, true, [&](std::string_view name, uint8_t attr) {
      const bool is_dir = attr == kAttrDirectory;
      if (directories && is_dir) entries.push_back(Bytes(name) + "\\");
      if (!directories && !is_dir) {
        if (entries.size() >= static_cast<size_t>(kMaxEntries)) return false;
        entries.emplace_back(name);
      }
      return true;
    });
  });
}

}  // namespace

AvailableDrives available_drives(FileAccess& f, uint8_t equipment_flags) {
  AvailableDrives d;
  d.letters = (equipment_flags & kTwoDisketteDrives) ? "AB" : "A";
  for (char letter : Bytes("CDE")) {
    if (!f.fs.has_drive(letter)) continue;
    if (try_fs(f, [&] { return f.fs.change_dir(root_of(letter)); })) d.letters += letter;
  }
  for (char letter : d.letters) {
    d.spaced += ' ';
    d.spaced += letter;
  }
  return d;
}

Bytes dialog_directory(DosFs& fs, const Bytes& directory) {
  Bytes dir = ascii_upper(directory);
  // A drive letter and ":" alone ("D:") is that drive's root once the final
  // "\" is added.
  bool names_a_drive = dir.size() >= 2 && dir[1] == ':' && (dir.size() == 2 || dir[2] == '\\') &&
                       fs.has_drive(dir[0]);
  if (!names_a_drive) {
    // An empty text means the current directory; so does a directory on a
    // drive this machine does not have (a settings file from elsewhere).
    char drive = fs.current_drive();
    dir = ascii_upper(fs.current_dir(drive));
  }
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir;
}

EntryList build_entry_list(FileAccess& f, Bytes& directory, const Bytes& filter) {
  EntryList entries;
  // A directory that is gone (a data directory of an old settings file) is
  // shown as its nearest existing parent, under that parent's own name.
  directory = f.fs.nearest_existing_dir(directory);
  int e = f.fs.set_current_drive(directory[0]);
  if (e != 0) raise_error(f, e);

  bool entered = enter_directory(f, directory);
  // One that exists but cannot be entered gives way to its parent as well.
  while (!entered && !is_root(directory)) {
    go_to_parent(directory);
    entered = enter_directory(f, directory);
  }

  entries.push_back(dialog_text::kDriveEntry);
  if (!is_root(directory)) entries.push_back(dialog_text::kParentEntry);
  if (!entered) return entries;  // a drive whose root cannot be entered lists nothing

  add_search(f, "*.*", true, entries);
  add_search(f, "*." + filter, false, entries);
  return entries;
}

}  // namespace tb
