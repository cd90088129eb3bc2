#pragma once
// The nine function-key texts in key files (".FTS"): the standard key file
// "STANDARD.FTS" of the data directory loaded at every restart, and saving
// and loading them through the file selection dialog. The dialogs work on a
// copy of the data directory, so the data directory never changes through
// them.
#include "state/program.h"

namespace tb {

// Reads nine whole lines from the open file into texts 1 to 9. A file with
// fewer lines leaves the texts after its last line as they were; lines after
// the ninth are not read.
void read_key_lines(FileAccess& f, int handle, FunctionKeyTexts& texts);

// Data directory + "STANDARD.FTS"; without it all nine texts are empty. Closes
// all files.
void load_standard_key_file(FileAccess& f, const Bytes& data_dir, FunctionKeyTexts& texts);

// key_file_name: in, the name the save dialog proposes; out, the name last
// used (normalised to ".FTS" after a typed name, empty after Esc). Returns when
// the file has been written or the dialog was cancelled.
void save_key_file(Program& p, Bytes& key_file_name);

// key_file_name: in and out as above (the picked name, not normalised).
// Returns when the file has been read or the dialog was cancelled.
void load_key_file(Program& p, Bytes& key_file_name);

}  // namespace tb
