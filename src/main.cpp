#include "platform/terminal.h"
#include "shell/program.h"

int main() {
  tb::TerminalPlatform plat;
  tb::Program prog(plat);
  return tb::run_program(prog);
}
