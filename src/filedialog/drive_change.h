#pragma once
// The drive change screen inside the file selection dialog's window.
#include "filedialog/dialog_frame.h"
#include "filedialog/dir_list.h"

namespace tb {

// Asks for one of the available drive letters (capital or small; nothing else
// leaves the screen), makes that drive current and sets directory to its root.
void drive_change(Console& con, FileAccess& f, const AvailableDrives& drives,
                  const DialogColours& c, Bytes& directory);

}  // namespace tb
