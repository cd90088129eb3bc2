#include <unistd.h>

#include "cli/commands.h"
#include "platform/end_signals.h"

int main(int argc, char* argv[]) {
  tb::ignore_file_size_signal();
  tb::cli::Output out(STDOUT_FILENO);
  tb::cli::Output err(STDERR_FILENO);
  return tb::cli::run_command_line(argc, argv, {out, err});
}
