#pragma once
// What every fuzz target needs: a headless program over a drive C: on a
// private temporary directory (removed at exit), the fuzz input put there as a
// file, and a loud end for a broken invariant, so libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "platform/terminal/keys.h"
#include "state/palette.h"
#include "state/program.h"
#include "support/headless.h"

namespace tb::fuzz {

[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::abort();
}

inline void require(bool ok, const char* what) {
  if (!ok) fail(what);
}

// Host layout: <root>/c is drive C:, the program starts in C:\KASSE\.
struct FuzzDrive {
  std::string root;
  std::string c_root;
  std::string kasse;

  FuzzDrive() {
    std::string templ =
        (std::filesystem::temp_directory_path() / "tarumbello-fuzz-XXXXXX").string();
    if (!mkdtemp(templ.data())) fail("mkdtemp");
    root = templ;
    c_root = root + "/c";
    kasse = c_root + "/kasse";
    std::filesystem::create_directories(kasse);
  }
  ~FuzzDrive() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  FuzzDrive(const FuzzDrive&) = delete;
  FuzzDrive& operator=(const FuzzDrive&) = delete;

  // Puts bytes as file `name` into C:\KASSE\.
  void put(const std::string& name, std::string_view bytes) const {
    std::ofstream out(kasse + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) fail("cannot write the fuzz input file");
  }
  // The bytes of file `name` in C:\KASSE\ ("" when it is not there).
  std::string get(const std::string& name) const {
    std::ifstream in(kasse + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void remove(const std::string& name) const {
    std::error_code ec;
    std::filesystem::remove(kasse + "/" + name, ec);
  }

  // A fresh headless platform on this drive, started in C:\KASSE\.
  std::unique_ptr<HeadlessPlatform> platform() const {
    auto plat = std::make_unique<HeadlessPlatform>();
    plat->fs.mount('A', "");
    plat->fs.mount('C', c_root);
    plat->fs.start_in(kasse);
    return plat;
  }
};

// The one-time preparation of the program entry, for targets that call the
// workflows directly.
inline void prepare(Program& p) {
  init_windows(p.windows);
  p.editor_exit_keys = editor_exit_keys();
  p.colour_mode = 1;
  p.printer_type = PrinterType::kEpsonIbm;
  p.pal = make_palette(1);
}

// Runs f until the key script is used up. A fatal error is a fault here:
// whatever a file holds, it must not end the program.
template <typename F>
void run_to_script_end(HeadlessPlatform& plat, std::string_view script, F f) {
  plat.type(script);
  try {
    f();
  } catch (const ScriptEnd&) {
  } catch (const SystemError& e) {
    std::fprintf(stderr, "System Fehler %d\n", e.number);
    fail("a fatal error escaped");
  }
}

}  // namespace tb::fuzz
