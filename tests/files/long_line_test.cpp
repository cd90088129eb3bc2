// Any file the program reads may hold a line of gigabytes (a damaged disk, a
// file that is no month at all): it keeps the first bytes of each value and
// skips the rest as it reads, so the month file, STANDARD.FTS and TARUM33.INF
// are each read with a line of 2 GB (a hole of the file, which costs no disk,
// then 32 MB of real bytes) in a process whose memory may grow by no more
// than 16 MB.
//
// Only the normal build has these tests: the address sanitizer reserves
// terabytes of address space, so no such limit can be set under it, and the
// sanitizer build leaves them out instead of showing them as skipped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "harness.h"
#include "scenario/month_files.h"

#if !defined(__SANITIZE_ADDRESS__)

namespace tb::test {
namespace {

constexpr off_t kHole = off_t{2} << 30;  // 2 GB
constexpr size_t kDense = 32 << 20;
constexpr rlim_t kMoreMemory = 16 << 20;

// head, then kHole NUL bytes that are not on the disk, kDense "x", then tail.
void write_sparse_file(const std::string& path, const std::string& head, const std::string& tail) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const std::string rest = std::string(kDense, 'x') + tail;
  ASSERT_EQ(pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
  const off_t at = static_cast<off_t>(head.size()) + kHole;
  ASSERT_EQ(pwrite(fd, rest.data(), rest.size(), at), static_cast<ssize_t>(rest.size()));
  close(fd);
}

// The address space of this process now, in bytes.
rlim_t address_space() {
  std::ifstream status("/proc/self/status");
  std::string key;
  rlim_t kb = 0;
  while (status >> key) {
    if (key == "VmSize:") {
      status >> kb;
      break;
    }
  }
  return kb * 1024;
}

struct ChildResult {
  int status;
  std::string said;  // what the body returned
};

// Runs body in a child process whose address space may grow by kMoreMemory
// from here; a std::bad_alloc or any other failure ends it abnormally.
ChildResult run_with_little_memory(const std::function<std::string()>& body) {
  int out[2];
  EXPECT_EQ(pipe(out), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    rlimit limit{address_space() + kMoreMemory, address_space() + kMoreMemory};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    // Nothing may leave the child but its exit: an exception would run the
    // rest of the tests in it.
    try {
      const std::string said = body();
      (void)!write(out[1], said.data(), said.size());
    } catch (...) {
      _exit(4);
    }
    _exit(0);
  }
  close(out[1]);
  std::string said;
  char buf[256];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
    said.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = -1;
  waitpid(pid, &status, 0);
  return {status, said};
}

TEST(LongLine, InAMonthFileOnlyTheFirstBytesOfTheLineAreKept) {
  Session s;
  write_file(s.here("TARUM33.INF"), settings_file("C:\\KASSE\\"));
  write_sparse_file(
      s.here("JAN91.TRM"), "Muster GmbH",
      "\r\n 1 \r\nJanuar\r\n1991\r\n 500 \r\n 250 \r\n 0 \r\n 750 \r\n 2 \r\nEinlage\r\n");
  ChildResult r = run_with_little_memory([&] {
    s.run("2{Down}{Down}{Enter}");
    return s.text(4, 27, 11) + "|" + s.text(6, 23, 6) + "|" +
           std::to_string(booking_count(s.prog.month)) + "|" +
           std::to_string(s.prog.month.firm.size());
  });
  EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.status;
  EXPECT_EQ(r.said, "Muster GmbH|Januar|1|255");
}

TEST(LongLine, InTheStandardKeyFileTheNextTextsAreReadAsUsual) {
  Session s;
  write_file(s.here("TARUM33.INF"), settings_file("C:\\KASSE\\"));
  write_sparse_file(s.here("STANDARD.FTS"), "Kasse", "\r\nPorto\r\nZins*\r\n");
  ChildResult r = run_with_little_memory([&] {
    s.run("");
    const auto& t = s.prog.fkey_text;
    return t[0].substr(0, 5) + "|" + std::to_string(t[0].size()) + "|" + t[1] + "|" + t[2];
  });
  EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.status;
  EXPECT_EQ(r.said, "Kasse|255|Porto|Zins*");
}

TEST(LongLine, InTheSettingsTheColourModeAndPrinterTypeAreStillRead) {
  Session s;
  write_sparse_file(s.here("TARUM33.INF"), "C:\\KASSE\\", "\r\n 1 \r\n 2 \r\n");
  ChildResult r = run_with_little_memory([&] {
    s.run("");
    const bool menu = s.row(15).find("1 = Neuen Monat anlegen") != std::string::npos;
    return std::to_string(s.prog.colour_mode) + "|" +
           std::to_string(static_cast<int>(s.prog.printer_type)) + "|" +
           (menu ? "menu" : s.row(15));
  });
  EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.status;
  EXPECT_EQ(r.said, "1|2|menu");
}

}  // namespace
}  // namespace tb::test

#endif
