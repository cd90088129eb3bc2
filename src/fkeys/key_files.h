#pragma once
// Saving the nine function-key texts to a key file (".FTS") and loading them
// from one, through the file selection dialog. The dialogs work on a copy of
// the data directory, so the data directory never changes through them.
#include "state/program.h"

namespace tb {

// key_file_name: in, the name the save dialog proposes; out, the name last
// used (normalised to ".FTS" after a typed name, empty after Esc). Returns when
// the file has been written or the dialog was cancelled.
void save_key_file(Program& p, Bytes& key_file_name);

// key_file_name: in and out as above (the picked name, not normalised).
// Returns when the file has been read or the dialog was cancelled.
void load_key_file(Program& p, Bytes& key_file_name);

}  // namespace tb
