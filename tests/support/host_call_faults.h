#pragma once
// Failing system calls of the DOS file system on purpose, for any user:
// while a HostCallFaults lives, every call of the file system's table goes
// through it, is noted by name, and fails with an errno where the test says
// so; its end puts the host's own calls back.
#include <cerrno>
#include <string>
#include <vector>

namespace tb::test {

class HostCallFaults {
 public:
  HostCallFaults();
  ~HostCallFaults();
  HostCallFaults(const HostCallFaults&) = delete;
  HostCallFaults& operator=(const HostCallFaults&) = delete;

  // Every call of that name fails with err (as long as this lives); with
  // under, only those given a path that begins so.
  void fail(const std::string& call, int err, const std::string& under = "");
  // The call with this index among those made from now on (0: the next
  // one) fails with err; the others go through.
  void fail_at(size_t index, int err);
  // The names of the calls made since the last clear (or the start).
  const std::vector<std::string>& calls() const { return calls_; }
  // The same, each with the paths it was given ("rename /a /b").
  const std::vector<std::string>& calls_with_paths() const { return with_paths_; }
  void clear() {
    calls_.clear();
    with_paths_.clear();
  }

  // For the table's own functions: the call, the paths it was given.
  int fault_for(const char* call, const std::string& paths);

 private:
  std::vector<std::string> calls_;
  std::vector<std::string> with_paths_;
  struct Failing {
    std::string call;
    int err;
    std::string under;
  };
  std::vector<Failing> failing_;
  size_t counted_ = 0;
  size_t fail_index_ = static_cast<size_t>(-1);
  int fail_index_errno_ = 0;
};

}  // namespace tb::test
