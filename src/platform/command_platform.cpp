#include "platform/command_platform.h"

#include "platform/error.h"
#include "platform/host.h"

namespace tb {

namespace {

constexpr int kInternalError = 51;

std::string absolute(const std::string& host_path) {
  return host_path[0] == '/' ? host_path : host_cwd() + "/" + host_path;
}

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
  return host_path.empty() ? "" : fs.dos_path_of(absolute(host_path));
}

Bytes CommandPlatform::dos_dir(const std::string& host_dir) {
  return host_dir.empty() ? "" : fs.dos_path_of_dir(absolute(host_dir));
}

void CommandPlatform::note_end_signals() {
  if (end_signals_) return;
  end_signals_.emplace();
  printer_.end_signal = caught_end_signal;
}

}  // namespace tb
