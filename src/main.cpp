#include <iostream>

#include "cli/commands.h"

int main(int argc, char* argv[]) {
  return tb::cli::run_command_line(argc, argv, {std::cin, std::cout, std::cerr});
}
