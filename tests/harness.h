#pragma once
// Drives the whole program through the headless platform: drives mounted on a
// fresh temporary directory, a key script, then the screen cells and the file
// bytes as a user would see them.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "state/program.h"
#include "support/headless.h"
#include "support/temp_dir.h"

namespace tb::test {

// Appends a booking to m whose running balance follows from the one before.
inline void append_booking(MonthRecord& m, int16_t day, int32_t amount, int32_t account,
                           const Bytes& text) {
  m.bookings.push_back({.day = day,
                        .amount = amount,
                        .account = account,
                        .balance = closing_balance(m) + amount,
                        .text = text});
}

// Reads and writes host files as raw bytes.
std::string read_file(const std::string& host_path);
void write_file(const std::string& host_path, std::string_view bytes);
bool file_exists(const std::string& host_path);
void make_dirs(const std::string& host_path);
// The names in a host directory, dot files included.
std::set<std::string> names_in(const std::string& host_dir);

// text n times over.
std::string repeated(const std::string& text, int n);
// The characters of row `row` from column `col` on, as UTF-8.
std::string screen_text(const Screen& s, int row, int col, int len);

struct Session {
  TempDir tmp;
  std::string c_root;  // host directory of drive C:
  std::string cwd;     // host directory current at start: C:\KASSE\ .
  HeadlessPlatform plat;
  Program prog{plat};
  bool ended = false;  // the program returned from run_program
  int status = -1;

  Session();
  // Runs the program from its start with the key script until the script is
  // used up (the screen then shows what the user would see waiting for the
  // next key) or the program ends. Call once per session.
  void run(std::string_view script);

  // Host path of a file in the start directory.
  std::string here(const std::string& name) const { return cwd + "/" + name; }

  std::string row(int r) const;  // the 80 characters of screen row r, as UTF-8
  std::string text(int r, int c, int len) const;
  uint8_t ch(int r, int c) const;
  uint8_t attr(int r, int c) const;
};

// The main menu stands on the screen, from its first line to its last.
bool menu_shown(const Session& s);

}  // namespace tb::test
