#include <fcntl.h>
#include <unistd.h>

#include "cli/commands.h"
#include "platform/terminal/end_signals.h"

namespace {

// A standard stream the caller closed is held by /dev/null opened the other
// way round (standard input for writing, the outputs for reading), so that
// no file the program opens takes its number and gets its text, and what is
// read from or written to it still fails as on the closed one: a closed
// standard input is no empty printer job.
void hold_closed_standard_streams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    if (::fcntl(fd, F_GETFD) == -1) {
      const int held = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
      if (held >= 0 && held != fd) {
        ::dup2(held, fd);
        ::close(held);
      }
    }
}

}  // namespace

int main(int argc, char* argv[]) {
  hold_closed_standard_streams();
  tb::ignore_file_size_signal();
  tb::cli::Output out(STDOUT_FILENO);
  tb::cli::Output err(STDERR_FILENO, tb::cli::Controls::kShown);
  return tb::cli::run_command_line(argc, argv, {out, err});
}
