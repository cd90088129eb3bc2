#pragma once
// The settings file "TARUM33.INF" in the directory current at start: data
// directory (text line), colour mode and printer type (number lines).
#include "shell/state.h"

namespace tb {

// "TARUM33.INF": a bare name, so always the file of the directory current at
// start, which the program never leaves for longer than one file dialog.
Bytes settings_file_name();

// Reads the three settings into p and closes all files. Returns false when
// there is no settings file: the data directory is then empty and the caller
// asks for colour mode and printer type. A file that ends early leaves the
// values it no longer holds as they were.
bool read_settings(Program& p);

// Writes the three settings and closes all files, showing the file error
// message and trying again after each Enter until the file is written.
void write_settings(Program& p);

}  // namespace tb
