#pragma once
// Runs a program in a real terminal: a detached tmux session on a server of
// its own (own socket, no user configuration), keys sent with send-keys, the
// screen read with capture-pane. Waits poll the screen up to a generous
// deadline, so a loaded machine makes a test slower, never wrong.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "harness.h"

namespace tb::test {

constexpr std::chrono::milliseconds kTmuxDeadline{20000};

// A fresh temporary directory with the start directory kasse/ and the home
// directory home/ of a terminal test.
struct TerminalDirs {
  TempDir tmp;
  std::string cwd = tmp.path + "/kasse";
  std::string home = tmp.path + "/home";
  TerminalDirs() {
    make_dirs(cwd);
    make_dirs(home);
  }
};

// The environment the program gets in a terminal test: a UTF-8 locale, an
// xterm-like terminal, HOME at home, and the given extra VAR=value entries.
// Nothing else leaks in from the environment of the test run.
std::vector<std::string> terminal_env(const std::string& home,
                                      const std::vector<std::string>& extra = {});

class Tmux {
 public:
  // Starts command (program and arguments, run directly, not through a shell)
  // in working directory cwd with exactly the environment env, in a pane of
  // width x height cells. The pane stays when the command ends, so its exit
  // status and the final screen can be read.
  Tmux(const std::vector<std::string>& command, const std::string& cwd,
       const std::vector<std::string>& env, int width = 80, int height = 25);
  ~Tmux();  // kills the server and with it the command
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  void send_text(std::string_view text);  // typed literally (UTF-8)
  void send_key(std::string_view name);   // a tmux key name: Enter, Escape, F1, Up, KP4, C-c
  void resize(int width, int height);

  // The pane's rows as UTF-8 text, one line each; with_escapes adds the SGR
  // sequences of colours and attributes (capture-pane -e).
  std::string capture(bool with_escapes = false) const;
  // One row of the pane (1-based), as captured.
  std::string row(int r, bool with_escapes = false) const;

  // Polls the screen every 50 ms until it shows text; false at the deadline,
  // or at once when the command has ended without showing it.
  bool wait_for(std::string_view text, std::chrono::milliseconds deadline = kTmuxDeadline);
  // wait_for as a test's check: a failure names the text and shows the screen.
  testing::AssertionResult shows(std::string_view text,
                                 std::chrono::milliseconds deadline = kTmuxDeadline);
  bool wait_until(const std::function<bool()>& done,
                  std::chrono::milliseconds deadline = kTmuxDeadline);

  // A tmux format evaluated for the pane, e.g. "#{pane_dead_status}".
  std::string query(std::string_view format) const;
  bool pane_dead() const { return query("#{pane_dead}") == "1"; }
  // Waits until the command has ended and tmux knows its exit status.
  bool wait_until_dead(std::chrono::milliseconds deadline = kTmuxDeadline);

  // Runs one tmux command on this server; returns its standard output. Throws
  // when tmux fails.
  std::string tmux(const std::vector<std::string>& args) const;

 private:
  std::string socket_;
  std::string target_ = "tb";
  std::string socket_path_;
};

// From the main menu to the wait notice of a printout: menu choice "3" and
// the month file that stands first in the list of the dialog (after the
// drive entry and the parent entry). False when a screen on the way did not come.
bool print_first_month(Tmux& term, std::string_view month_file);

}  // namespace tb::test
