/*
 * Gives the tests host file helpers and a Session that plays a key script against the whole
 * program on a headless screen. The Session constructor builds the drives in a temporary
 * directory, run feeds the keys, and the remaining methods read the screen afterwards.
 */
#include "harness.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "shell/program.h"

namespace fs = std::filesystem;

namespace tb::test {

// A file that cannot be opened reads as an empty string, so use file_exists to tell a missing file
// from an empty one. Binary mode keeps each "\r\n" as it is.
std::string read_file(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& host_path, std::string_view bytes) {
  std::ofstream out(host_path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool file_exists(const std::string& host_path) { return fs::exists(host_path); }

void make_dirs(const std::string& host_path) { fs::create_directories(host_path); }

// Throws when the directory does not exist.
std::set<std::string> names_in(const std::string& host_dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(host_dir)) names.insert(e.path().filename().string());
  return names;
}

std::string repeated(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

std::string screen_text(const Screen& s, int row, int col, int len) {
  Bytes b;
  for (int c = col; c < col + len; ++c) b += static_cast<char>(read_char(s, row, c));
  return to_utf8(b);
}

Session::Session() {
  c_root = tmp.path + "/c";
  cwd = c_root + "/kasse";
  // The directories must exist before the drives are mounted on them and the start folder is set.
  // D: is the home folder inside C:, so a file written there shows up under both drives.
  make_dirs(cwd);
  make_dirs(c_root + "/home");
  plat.fs.mount('A', "");
  plat.fs.mount('C', c_root);
  plat.fs.mount('D', c_root + "/home");
  plat.fs.start_in(cwd);
}

void Session::run(std::string_view script) {
  plat.type(script);
  try {
    status = run_program(prog);
    // Reached only when run_program returns. If the keys run out first, status and ended keep
    // their values; other exceptions, such as Terminated, pass on to the caller.
    ended = true;
  } catch (const ScriptEnd&) {
  }
}

std::string Session::row(int r) const { return text(r, 1, 80); }

std::string Session::text(int r, int c, int len) const {
  return screen_text(plat.screen, r, c, len);
}

uint8_t Session::ch(int r, int c) const { return cell_char(get_cell(plat.screen, r, c)); }

uint8_t Session::attr(int r, int c) const { return cell_attr(get_cell(plat.screen, r, c)); }

bool menu_shown(const Session& s) {
  return s.text(15, 24, 23) == "1 = Neuen Monat anlegen" && s.text(21, 24, 8) == "4 = Ende";
}

}  // namespace tb::test
