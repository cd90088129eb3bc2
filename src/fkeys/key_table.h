#pragma once
// The nine function-key texts: reading them from a key file, and loading the
// standard key file "STANDARD.FTS" of the data directory at every restart.
#include "state/program.h"

namespace tb {

// Reads nine whole lines from the open file into texts 1 to 9. A file with
// fewer lines leaves the texts after its last line as they were; lines after
// the ninth are not read.
void read_key_lines(Program& p, int handle);

// Data directory + "STANDARD.FTS"; without it all nine texts are empty. Closes
// all files.
void load_standard_key_file(Program& p);

}  // namespace tb
