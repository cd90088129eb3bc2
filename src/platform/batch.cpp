/*
 * Connects print commands to the host's drives, clock and printer, with no screen or keyboard.
 */
#include "platform/batch.h"

#include "platform/error.h"
#include "platform/host.h"

namespace tb {

BatchPlatform::BatchPlatform(PrinterSettings printer) : printer_(std::move(printer)) {
  printer_.end_signal = caught_end_signal;
  // The parameter has been moved from, so start_dir is read from the member.
  mount_host_drives(fs, printer_.start_dir);
}

Bytes BatchPlatform::poll_key() {
  throw SystemError{51, "ohne Bildschirm wartet nichts auf Tasten"};
}

Date BatchPlatform::today() { return local_date(); }

PrintResult BatchPlatform::print_job(const PrintJob& job) {
  PrintResult r = deliver_print_job(printer_, job);
  // A signal discards the result.
  if (r.signal) throw Terminated{r.signal};
  return r;
}

}  // namespace tb
