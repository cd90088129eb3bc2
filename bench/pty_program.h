#pragma once
// The program with its terminal backend in a child process (or the real
// executable) on a pseudo-terminal of 80 x 25: keys go in on the master
// side, and every byte the backend writes to the terminal is counted there.
#include <string>
#include <string_view>
#include <vector>

namespace tb::bench {

struct PtyOptions {
  std::string start_dir;  // host directory current at start
  std::string home;       // drive D:
  std::string term = "xterm-256color";
  std::string binary{};  // a program to run instead of the backend in this process
};

class PtyProgram {
 public:
  explicit PtyProgram(const PtyOptions& options);
  ~PtyProgram();  // ends the program with SIGTERM, as a closing terminal would
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  int pid() const { return child_; }
  void send(std::string_view bytes);
  // Everything the program writes until it has written nothing for quiet_ms
  // (or the program has gone, or deadline_ms have passed).
  std::string settle(int quiet_ms, int deadline_ms = 10000);

 private:
  int master_ = -1;
  int child_ = -1;
};

// The bytes an xterm sends for the keys of a key script ({Enter}, {Esc},
// {F1}, {Up}, {Down}, ... and literal characters as UTF-8), one element per
// key. Cursor keys in the application mode curses switches the keypad to.
std::vector<std::string> terminal_key_bytes(std::string_view script);

}  // namespace tb::bench
