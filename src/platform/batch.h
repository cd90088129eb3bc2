#pragma once
// The platform of the commands that print without the screen: the host's
// drives, printer jobs delivered to the destination, the screen cells kept in
// memory only, no keyboard.
#include "platform/end_signals.h"
#include "platform/platform.h"

namespace tb {

class BatchPlatform : public Platform {
 public:
  // The drives mounted as for the terminal, C: current in printer.start_dir.
  // The signals that end the program are noted from now on, so a delivery
  // under way ends cleanly (print_job then throws Terminated).
  explicit BatchPlatform(PrinterSettings printer);

  // There is no keyboard: a dialog that waits for a key is an internal error.
  Bytes poll_key() override;
  bool key_waiting() override { return false; }
  void beep() override {}
  Date today() override;
  PrintResult print_job(const PrintJob& job) override;

  // The signal that asked the program to end, 0 while none came.
  int end_signal() const { return caught_end_signal(); }

 private:
  EndSignals end_signals_;
  PrinterSettings printer_;
};

}  // namespace tb
