#pragma once
// What the platforms for users share about the host: its working and home
// directories, the drives laid over them, the local clock and where the PDF
// program of the installation is.
#include <string>

#include "platform/dosfs/dosfs.h"
#include "platform/platform.h"

namespace tb {

std::string host_cwd();  // "/" when it cannot be found out
std::string home_dir();  // $HOME, else the password entry's, else "/"

// The drives as the program always has them: A: a diskette drive without a
// medium, C: the host's root, D: the home directory; C: current with
// start_dir as its current directory.
void mount_host_drives(DosFs& fs, const std::string& start_dir);

Moment local_now();

// The folder of the running program, "" when it cannot be found out.
std::string program_dir();

// The tarumbello-pdf program beside the running program (the build tree) or
// in ../libexec/tarumbello/ relative to it (installed); "" when neither place
// has it.
std::string find_pdf_renderer();

}  // namespace tb
