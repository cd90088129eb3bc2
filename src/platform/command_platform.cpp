#include "platform/command_platform.h"

#include "platform/error.h"
#include "platform/host.h"

namespace tb {

namespace {
constexpr int kInternalError = 51;
}  // namespace

CommandPlatform::CommandPlatform(PrinterSettings printer) : printer_(std::move(printer)) {
  if (printer_.start_dir.empty()) printer_.start_dir = host_cwd();
  mount_host_drives(fs, printer_.start_dir);
}

Bytes CommandPlatform::poll_key() {
  throw SystemError{kInternalError, "ohne Bildschirm wartet nichts auf Tasten"};
}

Date CommandPlatform::today() { return local_now().date; }

PrintResult CommandPlatform::print_job(const PrintJob& job) {
  PrintResult r = deliver_print_job(printer_, job);
  if (r.signal) throw Terminated{r.signal};
  return r;
}

Bytes CommandPlatform::dos_path(const std::string& host_path) {
  if (host_path.empty()) return "";
  if (host_path[0] == '/') return fs.dos_path_of(host_path);
  return fs.dos_path_of(host_cwd() + "/" + host_path);
}

void CommandPlatform::note_end_signals() {
  if (end_signals_) return;
  end_signals_.emplace();
  printer_.end_signal = caught_end_signal;
}

}  // namespace tb
