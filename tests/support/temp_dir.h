#pragma once
// A fresh host directory for one test or benchmark, removed with all it holds
// at the end.
#include <string>

namespace tb::test {

struct TempDir {
  std::string path;
  // prefix: the start of the directory's name in the system's temporary
  // folder; the benchmarks take one that DOS shows as it is.
  explicit TempDir(const std::string& prefix = "tarumbello-test-");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};

}  // namespace tb::test
