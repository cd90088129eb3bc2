#pragma once
// The host machine as every run of the program sees it that is not a test:
// its working directory, its local date, and its file system behind the DOS
// drives: A: a diskette drive without a medium, C: the root "/", D: the home
// directory.
#include <optional>
#include <string>

#include "platform/dosfs.h"
#include "platform/platform.h"

namespace tb {

// The host's working directory ("/" when it cannot be read).
std::string host_cwd();

Date local_date();

// Mounts A:, C: and D:; C: is current, in start_dir.
void mount_host_drives(DosFs& fs, const std::string& start_dir);

// A path through which the DOS file functions reach the host file: its folder
// mounted as drive letter, the file under its DOS name there (a short name
// for a long host name). nullopt for a file that has no DOS name (a dot file)
// or does not exist.
std::optional<Bytes> reach_host_file(DosFs& fs, char letter, const std::string& host_file);

}  // namespace tb
