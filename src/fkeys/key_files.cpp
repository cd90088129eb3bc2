/*
 * Moves the nine function-key texts between the table and key files, one text per line in key
 * order. The standard file is loaded without a dialog, and its absence just empties the table.
 * Saving and loading by the user loop instead: a failure leads back to the file dialog, and only
 * success or an empty name ends them.
 */
#include "fkeys/key_files.h"

#include "filedialog/entry_list.h"
#include "filedialog/file_dialog.h"
#include "filedialog/messages.h"
#include "files/fileops.h"
#include "files/lineformat.h"

namespace tb {
namespace {

const Bytes kKeyFileType = "FTS";
const Bytes kKeyFileExtension = ".FTS";

}  // namespace

void read_key_lines(FileAccess& f, int handle, FunctionKeyTexts& texts) {
  for (Bytes& text : texts) read_whole_line(f, handle, text);
}

void load_standard_key_file(FileAccess& f, const Bytes& data_dir, FunctionKeyTexts& texts) {
  f.io_error = 0;
  int h;
  if (open_for_reading(f, data_dir + cp("STANDARD.FTS"), h))
    read_key_lines(f, h, texts);
  else
    texts.fill(Bytes());
  // Runs after a failed open as well, so both paths end with no file open.
  close_all_files(f);
}

void save_key_file(Program& p, Bytes& key_file_name) {
  Bytes directory = p.data_dir;
  for (;;) {
    choose_file(p, p, p.pal, 4, 4, FileDialogMode::kSave, directory, kKeyFileType, key_file_name);
    if (key_file_name.empty()) return;
    key_file_name = normalised_file_name(key_file_name, kKeyFileExtension);
    const Bytes path = directory + key_file_name;

    int handle = -1;
    // Directory and name live outside the loop, so the dialog comes up again with the last choice.
    if (!open_for_replacing(p, p.pal, p, path, handle)) continue;
    for (const Bytes& text : p.fkey_text) write_text_line(p, handle, text);
    const bool written = p.io_error == 0;
    // Closing commits the new file; until then the old one stays as it was.
    if (close_all_files(p) && written) return;
    file_error_message(p, p.pal);
  }
}

void load_key_file(Program& p, Bytes& key_file_name) {
  Bytes directory = p.data_dir;
  for (;;) {
    choose_file(p, p, p.pal, 4, 4, FileDialogMode::kOpen, directory, kKeyFileType, key_file_name);
    if (key_file_name.empty()) return;
    p.io_error = 0;
    int handle = -1;
    // The table is touched only once the file is open; a failed open leaves the present texts in
    // use.
    if (open_for_reading(p, directory + key_file_name, handle)) {
      read_key_lines(p, handle, p.fkey_text);
      close_all_files(p);
      return;
    }
    close_all_files(p);
    file_error_message(p, p.pal);
  }
}

}  // namespace tb
