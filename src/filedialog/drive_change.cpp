/*
 * Paints the drive question over the dialog's list, waits for one of the offered letters and makes
 * that drive current.
 */
#include "filedialog/drive_change.h"

#include "filedialog/dialog_texts.h"
#include "window/text.h"
#include "window/window.h"

namespace tb {

void drive_change(Console& con, FileAccess& f, const AvailableDrives& drives,
                  const DialogColours& c, Bytes& directory) {
  using namespace dialog_text;
  const Bytes blank = " ";
  // Row 3 is left out: it keeps the separator until the middle line of the box is printed over it.
  for (int row : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})
    dialog_row_fill(con, row, blank, c.frame, c.field);
  print_centred_in_window(con, 2, kDriveBox1, c.bar_text, c.bar);
  print_centred_in_window(con, 3, kDriveBox2, c.bar_text, c.bar);
  print_centred_in_window(con, 4, kDriveBox3, c.bar_text, c.bar);
  print_centred_in_window(con, 7, kDriveAsk1, c.text, c.field);
  print_centred_in_window(con, 9, kDriveAsk2, c.text, c.field);
  print_centred_in_window(con, 11, kDriveAsk3, c.text, c.field);
  dialog_border_text(con, 5, kDrivesAllowed + drives.spaced + " ", c);

  Bytes keys = drives.letters;
  // The small letters follow in the same order, so both halves of keys map to the same drives.
  for (char letter : drives.letters) keys += static_cast<char>(letter - 'A' + 'a');
  int n = wait_key(con, keys);
  // With "AC" the keys are "ACac"; "c" is number 4, and (4 - 1) % 2 = 1 gives C.
  char drive = drives.letters[(n - 1) % drives.letters.size()];

  directory = Bytes{drive, ':', '\\'};
  int e = f.fs.set_current_drive(drive);
  if (e != 0) raise_error(f, e);
}

}  // namespace tb
