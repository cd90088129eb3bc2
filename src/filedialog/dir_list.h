#pragma once
// The drives and directories behind the file selection dialog: which drives
// the drive change offers, and the entry list of a directory.
#include <cstdint>

#include "filedialog/entry_list.h"
#include "files/fileops.h"

namespace tb {

struct AvailableDrives {
  Bytes letters;  // "AC" or "ABCDE", in this order
  Bytes spaced;   // " A C"
};

// A, then B when the equipment flags (of the platform) report two diskette
// drives, then those of C, D and E whose root can be entered. Leaves C, D and
// E at their roots.
AvailableDrives available_drives(FileAccess& f, uint8_t equipment_flags);

// The directory a dialog shows for the caller's text: the current directory
// for an empty text or one that names no drive of the system, else the text
// in capitals and ending with "\".
Bytes dialog_directory(DosFs& fs, const Bytes& directory);

// Makes the directory's drive current and enters the directory, then lists
// the drive entry, the parent entry (below a root), the sub-directories and
// the files matching "*." + filter, in directory order; of the files only as
// many as the ordered list can show (order_entry_list keeps the same ones
// of a longer list). A directory that does
// not exist (any more) is replaced by its nearest existing parent, so the list
// always shows the directory its heading names. A search that fails adds
// nothing and leaves the I/O error flag raised.
EntryList build_entry_list(FileAccess& f, Bytes& directory, const Bytes& filter);

}  // namespace tb
