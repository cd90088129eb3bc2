#include "platform/error.h"
#include "shell/state.h"

namespace tb {

void raise_error(Program& p, int number) {
  if (number >= 52 && number <= 76) {
    p.io_error = 1;
    return;
  }
  throw SystemError{number};
}

}  // namespace tb
