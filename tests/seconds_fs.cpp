#include "seconds_fs.h"

#include <unistd.h>

#include <vector>

#include "process.h"

namespace tb::test {
namespace {

// "" when the command ran with status 0, else what it said.
std::string failure_of(const std::vector<std::string>& argv) {
  const Finished f = run_process(argv);
  if (f.status == 0) return "";
  return argv[0] + " (Status " + std::to_string(f.status) + "): " + first_line(f.err);
}

}  // namespace

SecondsFileSystem::SecondsFileSystem(const std::string& over) : over_(over) {
  if (::geteuid() != 0) {
    lacking = "a loop mount needs root";
    return;
  }
  const std::string image = image_dir_.path + "/seconds.ext4";
  lacking = failure_of({"truncate", "-s", "16M", image});
  if (lacking.empty()) lacking = failure_of({"mkfs.ext4", "-q", "-F", "-I", "128", image});
  if (lacking.empty()) lacking = failure_of({"mount", "-o", "loop", image, over_});
  // Empty, as the folder was: mkfs's lost+found would be one more entry.
  if (mounted()) ::rmdir((over_ + "/lost+found").c_str());
}

SecondsFileSystem::~SecondsFileSystem() {
  // The loop device goes with the unmount (mount -o loop sets it to clear).
  if (mounted()) run_process({"umount", over_});
}

}  // namespace tb::test
