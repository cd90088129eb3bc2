#pragma once
// A DOS file system over a fresh temporary tree: drive C: is root, the start
// directory kasse below it (the test makes both); the disk fails the files
// written with write_fault while that is not 0.
#include <string>

#include "harness.h"
#include "platform/dosfs/dosfs.h"

namespace tb::test {

struct DosTree {
  TempDir tmp;
  std::string root = tmp.path + "/c";
  std::string kasse = root + "/kasse";
  int write_fault = 0;
  DosFs fs{&write_fault};
};

}  // namespace tb::test
