// The settings file reader under any bytes, and the program started over
// what it read: the data directory names the place of every month file and
// of STANDARD.FTS, so a garbled one must still give a program that starts,
// opens its dialogs and goes back to the menu, never "System Fehler ".
#include <cstddef>
#include <cstdint>

#include "files/settings.h"
#include "fuzz_drive.h"
#include "shell/program.h"

namespace tb::fuzz {
namespace {

// Menu choice "2" with a look into the dialog and its drive change, then "1"
// with the previous-month question and "3", each cancelled; nothing is saved,
// so a data directory pointing anywhere never gets a file.
constexpr std::string_view kKeys =
    "2{Down}{Down}{Enter}{Up}{Enter}{Down}{Enter}{Esc}"
    "1J{Enter}{Esc}1N{Esc}3{Down}{Enter}{Esc}";

void check_input(const FuzzDrive& drive, std::string_view bytes) {
  drive.put("TARUM33.INF", bytes);
  auto plat = drive.platform();
  {
    Program p(*plat);
    bool found = false;
    run_to_script_end(*plat, "", [&] { found = read_settings(p, p); });
    require(found, "an existing settings file was not read");
  }

  Program p(*plat);
  plat->on_poll = [&] {
    require(p.windows.count >= 0 && p.windows.count <= 2, "more than two windows open");
  };
  int status = -1;
  run_to_script_end(*plat, kKeys, [&] { status = run_program(p); });
  // run_program only returns on "4 = Ende" (0) or after a fatal error (1).
  require(status != 1, "System Fehler after this settings file");
}

}  // namespace
}  // namespace tb::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const tb::fuzz::FuzzDrive drive;
  static const bool files_ready = [] {
    drive.put("STANDARD.FTS", "Miete\r\nPorto\r\n");
    drive.put("JAN91.TRM", "Muster GmbH\r\n 1 \r\nJanuar\r\n1991\r\n 500 \r\n");
    return true;
  }();
  (void)files_ready;
  tb::fuzz::check_input(drive, std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
