#pragma once
// The temporary files of unfinished writes: dot files beside the file they
// will replace (never listed), named after their writer (boot, process id and
// the process's start time), so that a later run can tell a write still going
// on from one whose writer was killed, and remove only the latter.
#include <sys/types.h>

#include <string>

namespace tb {

// Creates a new temporary file in the host directory dir, for writing, with
// permission bits mode (less the umask). Returns its descriptor and its path,
// or -1 with errno set.
int create_temp_file(const std::string& dir, mode_t mode, std::string& temp_path);

// Whether a name in a directory is one of our temporary files.
bool is_temp_file_name(const std::string& name);

// Removes the temporary files in the host directory dir whose writers no
// longer run: on this boot, when the process is gone or a later process has
// its number; from another boot (of this machine, or another machine sharing
// the folder), when it has not been written to since this machine started.
// Temporary files of a writer that may still run, and every other file, stay.
// Returns how many were removed.
int remove_dead_temp_files(const std::string& dir);

// Puts the finished file temp_path under new_path, unless something already
// has that name: unlike rename, a file that another process creates at the
// same moment is never replaced. temp_path is gone afterwards on success.
// Returns false with errno set (EEXIST when the name is taken).
bool rename_without_replacing(const std::string& temp_path, const std::string& new_path);

}  // namespace tb
