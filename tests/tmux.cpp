/*
 * Drives a tmux server through its command line: each operation becomes a quoted shell command
 * that runs to its end, and its standard output is the result. The constructor starts the server
 * with the command in its one session, and the destructor kills it and removes the socket. Between
 * the two, keys go in through send_text and send_key, while capture and query read state back.
 * Nothing signals that the screen has changed, so the waits all poll through wait_until.
 */
#include "tmux.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace tb::test {
namespace {

// Inside single quotes the shell leaves everything alone but the quote itself, which has to close
// the string, stand escaped and open it again: it's becomes 'it'\''s'. An empty argument still
// comes out as '' and keeps its place.
std::string shell_quote(std::string_view arg) {
  std::string out = "'";
  for (char c : arg) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

// status is what pclose returns, a wait status and not an exit code, so only the comparison with 0
// is meaningful as it stands.
struct Output {
  std::string text;
  int status;
};

// Runs a shell command line and collects its standard output.
Output run(const std::string& command_line) {
  FILE* pipe = ::popen(command_line.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run: " + command_line);
  Output out{"", 0};
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.text.append(buf, n);
  out.status = ::pclose(pipe);
  return out;
}

// A random name per object keeps tests that run at the same time on separate servers.
std::string unique_socket_name() {
  std::random_device rd;
  std::ostringstream name;
  name << "tarumbello-test-" << std::hex << rd() << rd();
  return name.str();
}

std::string strip_newline(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

}  // namespace

std::vector<std::string> terminal_env(const std::string& home,
                                      const std::vector<std::string>& extra) {
  std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8", "HOME=" + home,
                                  "PATH=/usr/local/bin:/usr/bin:/bin"};
  // The extra entries come last: env applies assignments in order, so one that repeats a name such
  // as LANG replaces the default.
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

Tmux::Tmux(const std::vector<std::string>& command, const std::string& cwd,
           const std::vector<std::string>& env, int width, int height)
    : socket_(unique_socket_name()) {
  // Options first, so the command starts in its final pane: no status line
  // (the pane is the full width x height) and the pane kept when it ends.
  std::vector<std::string> args = {"start-server",
                                   ";",
                                   "set-option",
                                   "-g",
                                   "status",
                                   "off",
                                   ";",
                                   "set-option",
                                   "-g",
                                   "remain-on-exit",
                                   "on",
                                   ";",
                                   "new-session",
                                   "-d",
                                   "-s",
                                   target_,
                                   "-x",
                                   std::to_string(width),
                                   "-y",
                                   std::to_string(height),
                                   "-c",
                                   cwd,
                                   "env",
                                   "-i"};
  // The order is fixed by env -i: it takes VAR=value arguments up to the first one without an
  // equals sign, and that one is the program to run.
  args.insert(args.end(), env.begin(), env.end());
  args.insert(args.end(), command.begin(), command.end());
  tmux(args);
  // Asked while the server is up, because the destructor needs the path after the server has gone.
  socket_path_ = strip_newline(tmux({"display-message", "-p", "-t", target_, "#{socket_path}"}));
}

Tmux::~Tmux() {
  // An exception must not leave a destructor, and tmux() throws when the server has already ended.
  // The removal below takes an error_code for the same reason.
  try {
    tmux({"kill-server"});
  } catch (...) {
  }
  std::error_code ec;
  if (!socket_path_.empty()) std::filesystem::remove(socket_path_, ec);
}

std::string Tmux::tmux(const std::vector<std::string>& args) const {
  // Our own server even when the tests themselves run inside tmux.
  std::string line = "env -u TMUX tmux -L " + shell_quote(socket_) + " -f /dev/null";
  // Each argument is quoted, so a ";" passes through the shell and reaches tmux as its command
  // separator.
  for (const auto& a : args) line += " " + shell_quote(a);
  Output out = run(line);
  if (out.status != 0) throw std::runtime_error("tmux failed: " + line);
  return out.text;
}

void Tmux::send_text(std::string_view text) {
  // With -l the text "Enter" is typed as five letters; without it, as in send_key, tmux looks the
  // name up as a key.
  tmux({"send-keys", "-t", target_, "-l", std::string(text)});
}

void Tmux::send_key(std::string_view name) {
  tmux({"send-keys", "-t", target_, std::string(name)});
}

void Tmux::resize(int width, int height) {
  tmux({"resize-window", "-t", target_, "-x", std::to_string(width), "-y", std::to_string(height)});
}

std::string Tmux::capture(bool with_escapes) const {
  std::vector<std::string> args = {"capture-pane", "-p", "-t", target_};
  if (with_escapes) args.push_back("-e");
  return tmux(args);
}

std::string Tmux::row(int r, bool with_escapes) const {
  std::istringstream lines(capture(with_escapes));
  std::string line;
  for (int i = 1; std::getline(lines, line); ++i)
    if (i == r) return line;
  // A row number outside the capture gives the same empty string as a blank row.
  return "";
}

testing::AssertionResult Tmux::shows(std::string_view text, std::chrono::milliseconds deadline) {
  if (wait_for(text, deadline)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "waiting for \"" << text << "\"; screen:\n" << capture();
}

// The condition is tested before the clock, so it runs at least once even with a zero deadline,
// and once more after the last sleep. A slow condition can overrun the deadline, since it is not
// interrupted.
bool Tmux::wait_until(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
  auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool Tmux::wait_for(std::string_view text, std::chrono::milliseconds deadline) {
  bool gone = false;
  bool found = wait_until(
      [&] {
        gone = pane_dead();  // first: a dead pane's last screen no longer changes
        return gone || capture().find(text) != std::string::npos;
      },
      deadline);
  // The poll also stops for a dead pane, so its true does not yet mean the text was seen. In that
  // case the final screen is searched once more.
  return found && (!gone || capture().find(text) != std::string::npos);
}

bool Tmux::wait_until_dead(std::chrono::milliseconds deadline) {
  return wait_until(
      [&] {
        // Reads "0:" while the command runs, "1:" when it is dead with no status yet, and for
        // example "1:0" after a clean exit. Only the last form is longer than two characters.
        std::string state = query("#{pane_dead}:#{pane_dead_status}#{pane_dead_signal}");
        if (state.size() > 2) return true;  // dead, and the exit status known
        // tmux 3.3 now and then misses the SIGCHLD of a pane whose terminal
        // closed first and leaves the command a zombie with no status; one
        // more SIGCHLD makes the server collect it.
        if (state == "1:") std::system(("kill -CHLD " + query("#{pid}") + " 2>/dev/null").c_str());
        return false;
      },
      deadline);
}

std::string Tmux::query(std::string_view format) const {
  // tmux ends the answer with a newline; without the strip, comparisons such as pane_dead's with
  // "1" would never match.
  return strip_newline(tmux({"display-message", "-p", "-t", target_, std::string(format)}));
}

bool print_first_month(Tmux& term, std::string_view month_file) {
  if (!term.wait_for("4 = Ende")) return false;
  term.send_text("3");
  if (!term.wait_for(month_file)) return false;
  // The dialog drops keys typed ahead of its list, so each key waits for the
  // bar to move before the next one goes.
  for (int i = 0; i < 2; ++i) {
    // Captured with escapes because moving the bar may change only colours, which plain text would
    // not show.
    const std::string before = term.capture(true);
    term.send_key("Down");
    if (!term.wait_until([&] { return term.capture(true) != before; })) return false;
  }
  term.send_key("Enter");
  return term.wait_for("Bitte warten es wird gedruckt");
}

}  // namespace tb::test
