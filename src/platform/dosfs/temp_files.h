#pragma once
// The temporary files of unfinished writes: dot files beside the file they
// will replace (never listed), each locked (flock) by its writer for as long
// as it exists, so that a later run can tell a write still going on (in any
// process, pid namespace, user or boot) from one whose writer was killed,
// and remove only the latter.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace tb {

// Creates a new temporary file in the host directory dir, for writing, with
// permission bits mode (less the umask), a regular file of its own (no link
// is followed), locked until the descriptor is closed: the writer closes it
// only once the file is under its name or removed. Returns its descriptor
// and its path, or -1 with errno set.
int create_temp_file(const std::string& dir, mode_t mode, std::string& temp_path);

// The file that a write to path replaces: path itself, or the file a
// symbolic link there names (so that the link stays), with the permission
// bits and owner that the new content keeps.
struct ReplacedFile {
  std::string path;  // where the finished file goes
  bool exists = false;
  mode_t mode = 0666;  // a new file: what the umask leaves of it
  uid_t uid = 0;
  gid_t gid = 0;
};

// What a write to path would replace: 0, or errno (EACCES for a file that
// may not be written, also by root when it has no write permission at all;
// ENOENT for a link to nothing).
int file_to_replace(const std::string& path, ReplacedFile& out);

// The temporary file for a write that replaces file, beside it, with its
// permission bits and (where this process may hand it on) its owner.
// Returns its descriptor and path, or -1 with errno set.
int create_replacement(const ReplacedFile& file, std::string& temp_path);

// Whether a name in a directory is one of our temporary files.
bool is_temp_file_name(const std::string& name);

// Removes the temporary files in the host directory dir whose writers no
// longer run: those it can lock (no writer holds them) and that nobody has
// written to for five minutes, whatever their names say of their writers.
// Temporary files of a writer that may still run, anything that is no
// regular file (a link is not followed), and every other file stay. Returns
// how many were removed.
int remove_dead_temp_files(const std::string& dir);
// The same for the temporary files of those names in dir, found by a reading
// of it already made.
int remove_dead_temp_files(const std::string& dir, const std::vector<std::string>& names);

// Puts the finished file temp_path under new_path, unless something already
// has that name: unlike rename, a file that another process creates at the
// same moment is never replaced. temp_path is gone afterwards on success.
// Returns false with errno set (EEXIST when the name is taken).
bool rename_without_replacing(const std::string& temp_path, const std::string& new_path);

// Puts the finished file temp_path under the first of names in the host
// directory dir that is free, the same way: a name that something goes by
// (or that taken, when given, calls taken) is passed over for the next one.
// The directory is synced, so that the new name lasts. Returns the index of
// the name it took, or -1 with errno set (EEXIST: every name taken);
// temp_path stays then.
int rename_to_first_free_name(const std::string& temp_path, const std::string& dir,
                              const std::vector<std::string>& names,
                              const std::function<bool(const std::string&)>& taken = {});

// Makes the names in a directory that a rename gave durable.
void sync_directory(const std::string& dir);

}  // namespace tb
