// The key file reader under any bytes, as STANDARD.FTS of a started program:
// nine texts without line ends, the panel, the insertion into a booking text
// and the key editor working on them, and a key file saved from them that reads
// back to the same nine texts. None of it may end in "System Fehler ".
#include <cstddef>
#include <cstdint>

#include "files/fileops.h"
#include "fkeys/key_files.h"
#include "fuzz_drive.h"
#include "shell/program.h"

namespace tb::fuzz {
namespace {

// A typed month, a booking whose text takes F1 to F9, a second one whose text
// opens the key window: "1" edits the nine texts (the first gets an "x"),
// then the window again with "2" saves them as K.FTS.
constexpr std::string_view kKeys =
    "1NFirma{Enter}1{Enter}1{Enter}1991{Enter}0{Enter}"
    "+100{Enter}{Enter}1{Enter}{F1}{F2}{F3}{F4}{F5}{F6}{F7}{F8}{F9}{Enter}"
    "+1{Enter}{Enter}{Enter}{F9}{F10}1x{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}"
    "{Enter}{F1}{F10}2K{Enter}";

bool no_line_break(const Bytes& t) {
  return t.find('\r') == Bytes::npos && t.find('\x1a') == Bytes::npos;
}

void read_key_file(Program& p, const Bytes& path) {
  p.io_error = 0;
  int h = -1;
  require(open_for_reading(p, path, h), "cannot open the key file");
  read_key_lines(p, h, p.fkey_text);
  close_all_files(p);
}

void check_input(const FuzzDrive& drive, std::string_view bytes) {
  drive.put("STANDARD.FTS", bytes);
  drive.remove("K.FTS");
  auto plat = drive.platform();

  {
    Program p(*plat);
    run_to_script_end(*plat, "", [&] { read_key_file(p, "C:\\KASSE\\STANDARD.FTS"); });
    for (const Bytes& t : p.fkey_text) require(no_line_break(t), "line end or Ctrl-Z in a text");
  }

  Program p(*plat);
  plat->on_poll = [&] {
    require(p.windows.count >= 0 && p.windows.count <= 2, "more than two windows open");
  };
  int status = -1;
  run_to_script_end(*plat, kKeys, [&] { status = run_program(p); });
  require(status != 1, "System Fehler after this key file");

  auto written = plat->fs.host_path("C:\\KASSE\\K.FTS");
  if (written.empty() || !std::filesystem::exists(written)) return;
  auto texts = p.fkey_text;
  Program q(*plat);
  q.fkey_text.fill("unread");
  run_to_script_end(*plat, "", [&] { read_key_file(q, "C:\\KASSE\\K.FTS"); });
  require(q.fkey_text == texts, "a saved key file reads back different");
}

}  // namespace
}  // namespace tb::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const tb::fuzz::FuzzDrive drive;
  // Data directory "" (the start directory), colour mode 1, printer type 1.
  static const bool settings_ready = (drive.put("TARUM33.INF", "\r\n 1 \r\n 1 \r\n"), true);
  (void)settings_ready;
  tb::fuzz::check_input(drive, std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
