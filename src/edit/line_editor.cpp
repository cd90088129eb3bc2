// Placeholder until the line editor lands.
#include "edit/line_editor.h"

#include "platform/error.h"

namespace tb {
void line_editor(Program&, int, int, int, Bytes&, int, int, Bytes&, int, int) {
  throw SystemError{51};
}
}  // namespace tb
