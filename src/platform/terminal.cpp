// Placeholder until the terminal backend lands.
#include "platform/terminal.h"

#include "platform/error.h"

namespace tb {
// Gives fixed answers with no terminal behind them: polling for a key throws error 51, no key ever
// waits, and a print job returns 24.
struct TerminalPlatform::Impl {};
TerminalPlatform::TerminalPlatform() {}
TerminalPlatform::~TerminalPlatform() = default;
Bytes TerminalPlatform::poll_key() { throw SystemError{51}; }
bool TerminalPlatform::key_waiting() { return false; }
void TerminalPlatform::beep() {}
Date TerminalPlatform::today() { return {1, 1, 2000}; }
int TerminalPlatform::print_job(const Bytes&) { return 24; }
}  // namespace tb
