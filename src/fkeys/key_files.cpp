#include "fkeys/key_files.h"

#include "filedialog/entry_list.h"
#include "filedialog/file_dialog.h"
#include "filedialog/messages.h"
#include "files/fileops.h"
#include "files/lineformat.h"
#include "fkeys/key_table.h"

namespace tb {
namespace {

const Bytes kKeyFileType = "FTS";
const Bytes kKeyFileExtension = ".FTS";

}  // namespace

void save_key_file(Program& p, Bytes& key_file_name) {
  Bytes directory = p.data_dir;
  for (;;) {
    choose_file(p, 4, 4, FileDialogMode::kSave, directory, kKeyFileType, key_file_name);
    if (key_file_name.empty()) return;
    key_file_name = normalised_file_name(key_file_name, kKeyFileExtension);
    const Bytes path = directory + key_file_name;

    int handle = -1;
    if (!open_for_replacing(p, path, handle)) continue;
    for (const Bytes& text : p.fkey_text) write_text_line(p, handle, text);
    const bool written = p.io_error == 0;
    // Closing commits the new file; until then the old one stays as it was.
    if (close_all_files(p) && written) return;
    file_error_message(p);
  }
}

void load_key_file(Program& p, Bytes& key_file_name) {
  Bytes directory = p.data_dir;
  for (;;) {
    choose_file(p, 4, 4, FileDialogMode::kOpen, directory, kKeyFileType, key_file_name);
    if (key_file_name.empty()) return;
    p.io_error = 0;
    int handle = -1;
    if (open_for_reading(p, directory + key_file_name, handle)) {
      read_key_lines(p, handle);
      close_all_files(p);
      return;
    }
    close_all_files(p);
    file_error_message(p);
  }
}

}  // namespace tb
