#pragma once
// File operations under the I/O error flag protocol: a failure raises the flag
// (errors 52 to 76) and the operation has no effect; callers that care clear
// the flag before and test it after.
#include "shell/state.h"

namespace tb {

// Both return false (flag raised) when the file cannot be opened; handle is then -1.
bool open_for_reading(Program& p, const Bytes& path, int& handle);
bool open_for_writing(Program& p, const Bytes& path, int& handle,
                      DosFs::Replace replace = DosFs::Replace::Always);
// Existence test: the file can be opened for reading (closes all files).
bool file_exists(Program& p, const Bytes& path);
// Closes all files; a file opened for writing replaces its old content only
// here. A failure raises the flag and returns false (the old file is kept).
bool close_all_files(Program& p);

// Removes what saves that were killed in the middle left in a directory:
// temporary files whose writers no longer run.
void remove_stale_temp_files(Program& p, const Bytes& dir);

}  // namespace tb
