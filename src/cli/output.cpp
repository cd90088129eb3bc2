#include "cli/output.h"

#include <unistd.h>

#include <cerrno>

namespace tb::cli {

namespace {
constexpr size_t kHoldAtMost = size_t{64} * 1024;
}  // namespace

Output& Output::operator<<(std::string_view text) {
  if (sink_) {
    sink_->append(text);
    return *this;
  }
  held_.append(text);
  if (held_.size() >= kHoldAtMost || (!held_.empty() && held_.back() == '\n')) flush();
  return *this;
}

void Output::flush() {
  std::string_view rest = held_;
  while (ok_ && !rest.empty()) {
    const ssize_t n = ::write(fd_, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok_ = false;
      break;
    }
    rest.remove_prefix(static_cast<size_t>(n));
  }
  held_.clear();
}

}  // namespace tb::cli
