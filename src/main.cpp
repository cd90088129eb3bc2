#include <iostream>

#include "cli/commands.h"
#include "platform/signals.h"

int main(int argc, char* argv[]) {
  tb::ignore_file_size_signal();
  return tb::cli::run_command_line(argc, argv, {std::cin, std::cout, std::cerr});
}
