#pragma once
// What the platforms for users share about the host: its working and home
// directories, the drives laid over them, and the local clock.
#include <string>

#include "platform/dosfs.h"
#include "platform/platform.h"

namespace tb {

std::string host_cwd();  // "/" when it cannot be found out
std::string home_dir();  // $HOME, else the password entry's, else "/"

// The drives as the program always has them: A: a diskette drive without a
// medium, C: the host's root, D: the home directory; C: current with
// start_dir as its current directory.
void mount_host_drives(DosFs& fs, const std::string& start_dir);

Moment local_now();

}  // namespace tb
