/*
 * Fills the nine function-key texts from an open key file or from the standard one, emptying all
 * nine when that cannot be opened.
 */
#include "fkeys/key_table.h"

#include "files/fileops.h"
#include "files/lineformat.h"

namespace tb {

void read_key_lines(Program& p, int handle) {
  for (Bytes& text : p.fkey_text) read_whole_line(p, handle, text);
}

void load_standard_key_file(Program& p) {
  p.io_error = 0;
  int h;
  if (open_for_reading(p, p.data_dir + cp("STANDARD.FTS"), h))
    read_key_lines(p, h);
  else
    p.fkey_text.fill(Bytes());
  close_all_files(p);
}

}  // namespace tb
