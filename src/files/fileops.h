#pragma once
// File operations under the I/O error flag protocol: a failure raises the flag
// (errors 52 to 76) and the operation has no effect; callers that care clear
// the flag before and test it after.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dosfs/dosfs.h"

namespace tb {

// What the file functions work on: the DOS file system and the I/O error
// flag. The program's state is built on it.
struct FileAccess {
  DosFs& fs;
  int16_t io_error = 0;
  // Saves also put their changes on record in the change log; the program
  // entry turns it on (the DOS program kept none).
  bool keep_change_log = false;
  // Lines for standard error once the terminal is given back: what the
  // file error message on the screen cannot say (why a save's change log
  // could not be written), each once.
  std::vector<std::string> notices = {};
};

// Adds a line to the notices, unless it is there already.
void add_notice(FileAccess& f, const std::string& line);

// Reports an error of the program's numbering: 52 to 76 raise the I/O error
// flag, every other number is fatal (throws SystemError, carrying the cause).
void raise_error(FileAccess& f, int number, const std::string& cause = "");

// Both return false (flag raised) when the file cannot be opened; handle is then -1.
bool open_for_reading(FileAccess& f, const Bytes& path, int& handle);
// A month closed for good is never written: opening it for writing fails
// with error 75, whatever its permissions and whoever runs the program.
// Opens with no other file open (it reads the change log beside the file).
bool open_for_writing(FileAccess& f, const Bytes& path, int& handle,
                      DosFs::Replace replace = DosFs::Replace::kAlways);
// Existence test: the file can be opened for reading (closes all files).
bool file_exists(FileAccess& f, const Bytes& path);
// The SHA-256 of the file's bytes, read through the drives (closes all
// files): 0, or the error number of the open or the read.
int file_digest(FileAccess& f, const Bytes& path, Sha256Digest& out);

// Closes all files; a file opened for writing replaces its old content only
// here. A failure raises the flag and returns false (the old file is kept).
bool close_all_files(FileAccess& f);

// Removes what saves that were killed in the middle left in a directory:
// temporary files whose writers no longer run.
void remove_stale_temp_files(FileAccess& f, const Bytes& dir);

}  // namespace tb
