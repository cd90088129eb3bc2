#pragma once
// The two file messages: the overwrite confirmation before an existing file is
// replaced, and the blinking file error message. Each opens its own window,
// waits for the answer and closes the window again.
#include "files/fileops.h"
#include "platform/cp437/cp437.h"
#include "platform/dosfs/dosfs.h"
#include "state/palette.h"
#include "window/window.h"

namespace tb {

enum class Overwrite { kAllowed, kRefused };

// "J"/"j" allows, "N"/"n" refuses; no other key answers.
Overwrite overwrite_confirmation(Console& con, const Palette& pal);

// Waits for Enter.
void file_error_message(Console& con, const Palette& pal);

// The steps before a file is written under a name: the temporary files of
// dead writers removed from its folder, then the existence test with the
// overwrite confirmation. False when the user refuses.
bool may_replace(Console& con, const Palette& pal, FileAccess& f, const Bytes& path);

// The open for writing, with the file error message when it fails.
bool open_for_writing_told(Console& con, const Palette& pal, FileAccess& f, const Bytes& path,
                           int& handle, DosFs::Replace replace = DosFs::Replace::kAlways);

// may_replace, then open_for_writing_told. False when nothing may be
// written; the caller then shows its file dialog again.
bool open_for_replacing(Console& con, const Palette& pal, FileAccess& f, const Bytes& path,
                        int& handle);

}  // namespace tb
