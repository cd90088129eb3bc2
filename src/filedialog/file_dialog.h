#pragma once
// The file selection dialog: the one dialog for choosing a file to open or
// naming one to save, with directory browsing and drive change.
#include "filedialog/dialog_frame.h"
#include "files/fileops.h"
#include "platform/cp437/cp437.h"
#include "state/palette.h"
#include "window/window.h"

namespace tb {

// The dialog opens a file or names one to save; the numbers are those of the
// dialog style.
enum class FileDialogMode { kOpen = 1, kSave = 2 };

// The dialog's window: 16 rows and 31 columns from its top left corner, in
// its colours; style 1 or -1 opens, 2 or -2 saves, and its sign gives the
// window's shadow (2 or -2).
struct FileDialogWindow {
  int top = 0, left = 0;
  DialogColours colours{};
  int style = static_cast<int>(FileDialogMode::kOpen);
};

// directory: in, the directory to show ("" = the current one); out, the one
// shown last, in capitals and ending with "\", also after a cancel.
// filter: the file type without dot ("" = "*"). name: in, the proposed name
// (save mode); out, the result, which is also returned: the picked file, or in
// save mode the typed name without spaces; empty when the user cancelled.
// The drive and directory current at the start are current again at the end.
Bytes select_file(Console& con, FileAccess& f, const FileDialogWindow& window, Bytes& directory,
                  const Bytes& filter, Bytes& name);

// select_file in the program's own colours (brown, green, white, white, black,
// light grey) with the dialog style of the palette's window style.
Bytes choose_file(Console& con, FileAccess& f, const Palette& pal, int top, int left,
                  FileDialogMode mode, Bytes& directory, const Bytes& filter, Bytes& name);

}  // namespace tb
