/*
 * Starts a program in a session of its own on the slave side of a pseudo-terminal and plays the
 * terminal through the master side. The other waiting methods go through wait_until, which by
 * turns asks the condition, looks whether the program has ended and collects its output. ended
 * reaps the program once and keeps its status; the destructor and signal ask it first, so that
 * they do not signal a process already reaped.
 */
#include "pty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace tb::test {
namespace {

using Clock = std::chrono::steady_clock;

void set_size(int fd, int width, int height) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(width);
  size.ws_row = static_cast<unsigned short>(height);
  if (::ioctl(fd, TIOCSWINSZ, &size) != 0) throw std::runtime_error("cannot set the window size");
}

std::vector<char*> c_strings(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (const auto& s : strings) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

}  // namespace

Pty::Pty(const std::vector<std::string>& command, const std::string& cwd,
         const std::vector<std::string>& env, int width, int height) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
    throw std::runtime_error("no pseudo-terminal");
  std::string slave_name = ::ptsname(master_);
  // While the test holds this side open, reading the master does not fail when the program closes
  // its own copies.
  slave_ = ::open(slave_name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) throw std::runtime_error("cannot open " + slave_name);
  set_size(master_, width, height);
  // Both lists are built before the fork, so the child allocates no memory before execve. They
  // point into command and env.
  std::vector<char*> argv = c_strings(command);
  std::vector<char*> envp = c_strings(env);
  std::fflush(nullptr);  // nothing buffered may come out twice
  child_ = ::fork();
  if (child_ < 0) throw std::runtime_error("fork failed");
  if (child_ == 0) {
    // A session of its own with the pseudo-terminal as controlling terminal,
    // as a terminal emulator starts its shell.
    ::setsid();
    // Only a session leader can take a controlling terminal, so this has to follow setsid.
    int tty = ::open(slave_name.c_str(), O_RDWR);
    if (tty < 0 || ::ioctl(tty, TIOCSCTTY, 0) != 0 || ::chdir(cwd.c_str()) != 0) _exit(126);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(tty, fd);
    // A number up to 2 is itself one of the standard streams and must stay open.
    if (tty > 2) ::close(tty);
    ::execve(argv[0], argv.data(), envp.data());
    // _exit skips the exit handlers and buffers copied from the test. execve does not search PATH,
    // and a relative command counts from cwd.
    _exit(127);
  }
}

Pty::~Pty() {
  if (!ended()) {
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
  ::close(slave_);
  ::close(master_);
}

void Pty::send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("cannot write to the pseudo-terminal");
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void Pty::signal(int sig) {
  if (!ended()) ::kill(child_, sig);
}

void Pty::resize(int width, int height) { set_size(master_, width, height); }

// Reads what the program has written, waiting up to wait_millis for the first
// byte. Reading all the time also keeps the program from blocking on a full
// terminal.
void Pty::take_output(int wait_millis) {
  pollfd fd{master_, POLLIN, 0};
  if (::poll(&fd, 1, wait_millis) <= 0) return;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(master_, buf, sizeof buf)) > 0) {
    output_.append(buf, static_cast<size_t>(n));
    // Asking again without waiting keeps read from blocking once the terminal is drained.
    if (::poll(&fd, 1, 0) <= 0) break;
  }
}

bool Pty::ended() {
  // waitpid reports an end only once, so the status is kept; -1 means no end seen yet.
  if (status_ >= 0) return true;
  int status = 0;
  if (::waitpid(child_, &status, WNOHANG) != child_) return false;
  status_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  return true;
}

bool Pty::wait_until(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
  auto end = Clock::now() + deadline;
  for (;;) {
    if (done()) return true;
    if (ended()) {
      // Output may have come between the last look and the end, so it is collected before done is
      // asked a final time.
      take_output(0);  // what it wrote last
      return done();
    }
    if (Clock::now() >= end) return false;
    take_output(20);
  }
}

bool Pty::wait_for(std::string_view text, std::chrono::milliseconds deadline) {
  // The search covers all output since the start: text split over two reads is found, and so is
  // text that came before this call.
  return wait_until([&] { return output_.find(text) != std::string::npos; }, deadline);
}

bool Pty::wait_until_read(std::chrono::milliseconds deadline) {
  return wait_until(
      [&] {
        int unread = 0;
        return ::ioctl(slave_, FIONREAD, &unread) == 0 && unread == 0;
      },
      deadline);
}

int Pty::wait_for_exit(std::chrono::milliseconds deadline) {
  // The condition never holds, so this runs until the end or the deadline and keeps taking output
  // meanwhile.
  wait_until([] { return false; }, deadline);
  return ended() ? status_ : -1;
}

}  // namespace tb::test
