#pragma once
// A headless program with drives A: (no medium), C: and D: on a temporary
// tree, for calling the dialogs and file operations directly with a key script.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "harness.h"
#include "platform/cp437/cp437.h"
#include "state/palette.h"

namespace tb::test {

inline std::string spaces(int n) { return std::string(n, ' '); }

class DialogFixture : public ::testing::Test {
 protected:
  Session s;
  Program& p = s.prog;

  DialogFixture() {
    p.colour_mode = 1;
    p.printer_type = PrinterType::kDeskJet;
    p.pal = make_palette(1);
  }

  void use_monochrome() {
    p.colour_mode = 0;
    p.pal = make_palette(0);
  }

  // Host path of a DOS path below C:\ given with "/" ("KASSE/A.TRM").
  std::string host(const std::string& rel) const { return s.c_root + "/" + rel; }
  void dir(const std::string& rel) const { make_dirs(host(rel)); }
  // Creates the file and the directories it lies in.
  void file(const std::string& rel, std::string_view bytes = "") const {
    auto slash = rel.rfind('/');
    if (slash != std::string::npos) dir(rel.substr(0, slash));
    write_file(host(rel), bytes);
  }

  // Runs f with the key script; true when f ended before the script ran out.
  template <typename F>
  bool run(std::string_view script, F f) {
    s.plat.type(script);
    try {
      f();
      return true;
    } catch (const ScriptEnd&) {
      return false;
    }
  }

  // The text of screen row r from column c, len cells, as UTF-8.
  std::string text(int r, int c, int len) const { return s.text(r, c, len); }
  uint8_t attr(int r, int c) const { return s.attr(r, c); }
  // True when every cell of row r from column c on, len cells, has attribute a.
  bool all_attr(int r, int c, int len, uint8_t a) const {
    for (int i = 0; i < len; ++i)
      if (attr(r, c + i) != a) return false;
    return true;
  }
  std::array<uint16_t, kRows * kCols> cells() const { return s.plat.screen.cells; }
};

}  // namespace tb::test
