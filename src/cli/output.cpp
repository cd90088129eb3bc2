/*
 * Text gathers in held_ and goes to the descriptor at a line end or once 64 KiB are held; a string
 * sink gets it at once.
 */
#include "cli/output.h"

#include "platform/write_all.h"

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

// After one failed write, later text is dropped unwritten and ok() stays false.
void Output::flush() {
  if (ok_ && write_all(fd_, held_) != 0) ok_ = false;
  held_.clear();
}

}  // namespace tb::cli
