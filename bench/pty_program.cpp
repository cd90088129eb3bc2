/*
 * Runs a program in a child process on a pseudo-terminal of 25 rows by 80 columns, so that a
 * caller can type keys and collect the bytes written to the screen. The constructor forks the
 * child, and the parent keeps the master side. Callers alternate send and settle, one key from
 * terminal_key_bytes at a time, and the destructor ends and reaps the child.
 */
#include "pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/cp437/utf8.h"
#include "platform/error.h"
#include "platform/terminal/terminal.h"
#include "shell/program.h"

namespace tb::bench {
namespace {

using Clock = std::chrono::steady_clock;

int millis_since(Clock::time_point t) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// Ends only through _exit, because exit would run the handlers and flush the buffers copied from
// the parent. Codes 120 to 122 tell which step of the setup failed.
[[noreturn]] void run_child(const PtyOptions& o, const char* slave_name) {
  // Only the leader of a session without a controlling terminal can take one with TIOCSCTTY.
  setsid();
  int slave = ::open(slave_name, O_RDWR);
  if (slave < 0) _exit(120);
  ::ioctl(slave, TIOCSCTTY, 0);
  for (int fd = 0; fd <= 2; ++fd) ::dup2(slave, fd);
  if (slave > 2) ::close(slave);
  ::setenv("TERM", o.term.c_str(), 1);
  ::setenv("HOME", o.home.c_str(), 1);
  ::setenv("LANG", "C.UTF-8", 1);
  // LC_ALL and LC_CTYPE would override the LANG set above.
  for (const char* v : {"LC_ALL", "LC_CTYPE", "LINES", "COLUMNS", "ESCDELAY", "TARUMBELLO_PRINTER"})
    ::unsetenv(v);
  if (::chdir(o.start_dir.c_str()) != 0) _exit(121);
  // Without a binary the program runs right here in the forked copy. execv returns only when it
  // fails.
  if (!o.binary.empty()) {
    char* const argv[] = {const_cast<char*>(o.binary.c_str()), nullptr};
    ::execv(argv[0], argv);
    _exit(122);
  }
  int status = 1;
  try {
    TerminalPlatform plat;
    Program prog(plat);
    status = run_program(prog);
  } catch (const Terminated& t) {
    // The shell's convention: SIGTERM (15) gives 143.
    status = 128 + t.signal;
  } catch (...) {
    status = 1;
  }
  _exit(status);
}

}  // namespace

PtyProgram::PtyProgram(const PtyOptions& options) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
    throw std::runtime_error("no pseudo-terminal");
  const char* name = ::ptsname(master_);
  if (!name) throw std::runtime_error("no pseudo-terminal name");
  // Copied, because ptsname may return a static buffer.
  std::string slave_name = name;
  // Set before the fork, so the child finds the size at its start.
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ::ioctl(master_, TIOCSWINSZ, &size);
  // Whatever the parent still has buffered must not come out twice.
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::close(master_);
    run_child(options, slave_name.c_str());
  }
  child_ = pid;
}

PtyProgram::~PtyProgram() {
  if (child_ > 0) {
    ::kill(child_, SIGTERM);
    // The program gives the terminal back before it ends; that output must
    // be taken, or the child could block writing it.
    settle(300, 3000);
    int status = 0;
    // 0 means the child is still running after SIGTERM; then it is killed, and the blocking
    // waitpid leaves no zombie.
    if (::waitpid(child_, &status, WNOHANG) == 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, &status, 0);
    }
  }
  if (master_ >= 0) ::close(master_);
}

void PtyProgram::send(std::string_view bytes) {
  // A write may take only part of the bytes; the rest goes out in the next round. Errors other
  // than EINTR drop what is left.
  while (!bytes.empty()) {
    ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// Returns once nothing has come for quiet_ms, or at deadline_ms even if output still flows. With
// 200 and 3000, output last seen 50 ms ago and 2900 ms gone, poll waits min(150, 100) = 100 ms.
std::string PtyProgram::settle(int quiet_ms, int deadline_ms) {
  std::string out;
  const auto start = Clock::now();
  auto last = start;
  char buf[4096];
  for (;;) {
    int quiet_left = quiet_ms - millis_since(last);
    int deadline_left = deadline_ms - millis_since(start);
    int wait = std::min(quiet_left, deadline_left);
    if (wait <= 0) break;
    pollfd fd{master_, POLLIN, 0};
    int ready = ::poll(&fd, 1, wait);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) break;  // EIO: the program has closed the terminal
    out.append(buf, static_cast<size_t>(n));
    last = Clock::now();
  }
  return out;
}

// One string for each key: "2{Down}{Enter}" gives "2", "\x1bOB" and "\r".
std::vector<std::string> terminal_key_bytes(std::string_view script) {
  // Arrows, Home and End have the ESC O form that xterm sends in application cursor mode.
  static const struct {
    std::string_view name;
    const char* bytes;
  } kNamed[] = {{"Enter", "\r"},    {"Esc", "\x1b"},    {"BS", "\x7f"},      {"Tab", "\t"},
                {"Up", "\x1bOA"},   {"Down", "\x1bOB"}, {"Right", "\x1bOC"}, {"Left", "\x1bOD"},
                {"Home", "\x1bOH"}, {"End", "\x1bOF"},  {"PgUp", "\x1b[5~"}, {"PgDn", "\x1b[6~"},
                {"Ins", "\x1b[2~"}, {"Del", "\x1b[3~"}, {"F1", "\x1bOP"},    {"F2", "\x1bOQ"},
                {"F3", "\x1bOR"},   {"F4", "\x1bOS"},   {"F5", "\x1b[15~"},  {"F6", "\x1b[17~"},
                {"F7", "\x1b[18~"}, {"F8", "\x1b[19~"}, {"F9", "\x1b[20~"},  {"F10", "\x1b[21~"}};
  std::vector<std::string> keys;
  size_t i = 0;
  while (i < script.size()) {
    if (script[i] == '{') {
      size_t end = script.find('}', i);
      if (end == std::string_view::npos) throw std::invalid_argument("unclosed key name");
      std::string_view name = script.substr(i + 1, end - i - 1);
      bool known = false;
      for (const auto& k : kNamed)
        if (k.name == name) {
          keys.emplace_back(k.bytes);
          known = true;
        }
      if (!known) throw std::invalid_argument("unknown key name");
      i = end + 1;
      continue;
    }
    size_t start = i;
    next_utf8(script, i);  // one typed character, sent in one piece
    keys.emplace_back(script.substr(start, i - start));
  }
  return keys;
}

}  // namespace tb::bench
