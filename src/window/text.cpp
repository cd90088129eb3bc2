// Placeholder until the text helpers land.
#include "window/text.h"

#include "platform/error.h"

namespace tb {
int centre_column(int, int, int) { throw SystemError{51}; }
void print_at(Program&, int, int, const Bytes&, int, int) { throw SystemError{51}; }
void print_centred(Program&, int, int, int, const Bytes&, int, int) { throw SystemError{51}; }
void print_in_window(Program&, int, int, const Bytes&, int, int) { throw SystemError{51}; }
void print_centred_in_window(Program&, int, const Bytes&, int, int) { throw SystemError{51}; }
void border_text(Program&, int, const Bytes&, int, int) { throw SystemError{51}; }
int wait_key(Program&, const Bytes&) { throw SystemError{51}; }
}  // namespace tb
