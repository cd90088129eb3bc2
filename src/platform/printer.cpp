#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace tb {
namespace {

constexpr int kNoAnswer = 24;
constexpr int kDeviceError = 57;

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

int append_to_file(const std::string& path, std::string_view job) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return kNoAnswer;
  int result = write_all(fd, job) ? 0 : kDeviceError;
  if (::close(fd) != 0 && result == 0) result = kDeviceError;
  return result;
}

// A command that stops reading early must give a write error, not kill the
// program with SIGPIPE; so SIGPIPE is ignored while the job is handed over.
struct IgnoreSigpipe {
  struct sigaction old {};
  IgnoreSigpipe() {
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    sigaction(SIGPIPE, &ign, &old);
  }
  ~IgnoreSigpipe() { sigaction(SIGPIPE, &old, nullptr); }
};

int pipe_to_command(const std::string& command, std::string_view job) {
  if (command.find_first_not_of(" \t") == std::string::npos) return kNoAnswer;
  IgnoreSigpipe guard;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return kNoAnswer;
  int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    if (null_fd >= 0) ::close(null_fd);
    return kNoAnswer;
  }
  if (pid == 0) {
    // The child: the job on stdin, its output kept off the program's screen.
    ::dup2(fds[0], STDIN_FILENO);
    if (null_fd >= 0) {
      ::dup2(null_fd, STDOUT_FILENO);
      ::dup2(null_fd, STDERR_FILENO);
    }
    ::signal(SIGPIPE, SIG_DFL);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[0]);
  if (null_fd >= 0) ::close(null_fd);
  bool written = write_all(fds[1], job);
  bool closed = ::close(fds[1]) == 0;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return kDeviceError;
  }
  // The shell's 127 and 126: the command was not found or cannot be run, so
  // the printer never answered, as with a file that cannot be opened.
  if (WIFEXITED(status) && (WEXITSTATUS(status) == 127 || WEXITSTATUS(status) == 126))
    return kNoAnswer;
  if (!written || !closed) return kDeviceError;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return kDeviceError;
  return 0;
}

}  // namespace

int deliver_print_job(const std::string& destination, const std::string& start_dir,
                      std::string_view job) {
  if (destination.empty()) return append_to_file(start_dir + "/LPT1.PRN", job);
  if (destination[0] == '|') return pipe_to_command(destination.substr(1), job);
  if (destination[0] == '/') return append_to_file(destination, job);
  return append_to_file(start_dir + "/" + destination, job);
}

}  // namespace tb
