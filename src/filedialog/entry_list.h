#pragma once
// The entry list of the file selection dialog and the directory texts it moves
// through. Pure functions on texts; nothing here touches the drives.
//
// A directory text is the drive letter, ":", "\" and zero or more names each
// followed by "\", in capitals: "C:\" or "C:\DATEN\ARCHIV\".
#include <vector>

#include "platform/cp437/cp437.h"

namespace tb {

// The list holds at most this many entries, the drive entry and the parent
// entry included.
constexpr int kMaxEntries = 512;

using EntryList = std::vector<Bytes>;  // entry 1 of the dialog is element 0

// A directory of exactly three characters ("C:\") is a root.
bool is_root(const Bytes& directory);

// Puts the directory entries (those ending with "\", the parent entry among
// them) right behind the drive entry and sorts them, then sorts the files
// behind them; both sorts compare character codes from the left, a shorter
// text first when the longer one begins with it. Entries past kMaxEntries are
// dropped after ordering. Returns the number of the last entry (1-based).
int order_entry_list(EntryList& entries);

// C:\DATEN\ARCHIV\ becomes C:\DATEN\; C:\DATEN\ becomes C:\. A root stays.
void go_to_parent(Bytes& directory);
// Appends the picked entry, which ends with "\".
void go_to_sub_directory(Bytes& directory, const Bytes& entry);

// The save name of a typed name: a "." among the first nine characters cuts the
// name before the first such "."; then the extension (".TRM", ".FTS") follows.
Bytes normalised_file_name(const Bytes& name, const Bytes& extension);

}  // namespace tb
