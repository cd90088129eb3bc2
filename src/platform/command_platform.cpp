#include "platform/command_platform.h"

#include "platform/error.h"
#include "platform/host.h"

namespace tb {

namespace {
constexpr int kInternalError = 51;
constexpr int kPrinterNotAnswering = 24;
}  // namespace

CommandPlatform::CommandPlatform() { mount_host_drives(fs, host_cwd()); }

Bytes CommandPlatform::poll_key() { throw SystemError{kInternalError}; }

Date CommandPlatform::today() { return local_now().date; }

int CommandPlatform::print_job(const Bytes&) { return kPrinterNotAnswering; }

Bytes CommandPlatform::dos_path(const std::string& host_path) {
  if (host_path.empty()) return "";
  if (host_path[0] == '/') return fs.dos_path_of(host_path);
  return fs.dos_path_of(host_cwd() + "/" + host_path);
}

}  // namespace tb
