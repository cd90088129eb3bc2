#pragma once
// A file system whose timestamps have whole seconds, as ext3's have (and
// FAT's two): a small ext4 made with 128-byte inodes, in an image file,
// mounted over a folder through a loop device. It needs root and a loop
// device; where the machine has neither, nothing is mounted and `lacking`
// says why, so that a test takes its other way instead of passing silently.
#include <string>

#include "harness.h"

namespace tb::test {

class SecondsFileSystem {
 public:
  explicit SecondsFileSystem(const std::string& over);  // an empty folder
  ~SecondsFileSystem();                                 // unmounted again
  SecondsFileSystem(const SecondsFileSystem&) = delete;
  SecondsFileSystem& operator=(const SecondsFileSystem&) = delete;

  bool mounted() const { return lacking.empty(); }
  std::string lacking;  // "" when mounted

 private:
  TempDir image_dir_;
  std::string over_;
};

}  // namespace tb::test
