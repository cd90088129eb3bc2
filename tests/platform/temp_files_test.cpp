// Temporary files left by saves that were killed in the middle: removed when
// their writer no longer runs, kept while it may still be writing.
#include "platform/temp_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/dosfs.h"
#include "scenario/month_files.h"

namespace tb {
namespace {

using test::make_dirs;
using test::names_in;
using test::write_file;

std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at; (at = text.find(sep, from)) != std::string::npos; from = at + 1)
    parts.push_back(text.substr(from, at - from));
  parts.push_back(text.substr(from));
  return parts;
}

// A temporary file named as this process names its own, with one part of the
// writer changed (1: boot, 2: process id, 3: start time; 0: none).
std::string temp_file_with(const std::string& dir, int part, const std::string& value) {
  std::string path;
  int fd = create_temp_file(dir, 0600, path);
  EXPECT_GE(fd, 0);
  close(fd);
  const std::string name = std::filesystem::path(path).filename().string();
  std::vector<std::string> parts = split(name, '-');  // ".~tarumbello", boot, pid, start, random
  EXPECT_EQ(parts.size(), 5u) << name;
  if (part == 0 || parts.size() != 5) return name;
  parts[static_cast<size_t>(part)] = value;
  std::string changed = parts[0];
  for (size_t k = 1; k < parts.size(); ++k) changed += "-" + parts[k];
  std::filesystem::rename(path, dir + "/" + changed);
  return changed;
}

void set_mtime(const std::string& path, time_t when) {
  timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A child process that opens a file for writing (so its temporary file is
// there), says so and waits until its pipe closes, or until it is killed.
struct Writer {
  pid_t pid = -1;
  int hold = -1;  // closing it ends the writer

  explicit Writer(const std::string& root) {
    int ready[2], wait[2];
    EXPECT_EQ(pipe(ready), 0);
    EXPECT_EQ(pipe(wait), 0);
    pid = fork();
    if (pid == 0) {
      close(ready[0]);
      close(wait[1]);
      DosFs fs;
      fs.mount('C', root);
      fs.start_in(root);
      int h = -1;
      bool ok = fs.open_write("C:\\MONAT.TRM", h) == 0 && fs.write_bytes(h, "HALB") == 0;
      char c = ok ? '1' : '0';
      (void)!write(ready[1], &c, 1);
      (void)!read(wait[0], &c, 1);
      _exit(0);
    }
    close(ready[1]);
    close(wait[0]);
    char c = 0;
    EXPECT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, '1');
    close(ready[0]);
    hold = wait[1];
  }
  void kill_hard() {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
  ~Writer() {
    close(hold);
    if (pid > 0) waitpid(pid, nullptr, 0);
  }
};

TEST(TempFiles, ThoseOfWritersThatNoLongerRunGoAndNoOthers) {
  test::TempDir dir;
  write_file(dir.path + "/MONAT.TRM", "ALT");
  write_file(dir.path + "/.~lock.MONAT.TRM#", "");    // another program's dot file
  write_file(dir.path + "/.~tarumbello-Ab12Cd", "");  // an older form: its writer is unknown
  Writer running(dir.path);
  Writer killed(dir.path);
  std::vector<std::string> of_killed;
  for (const auto& name : names_in(dir.path))
    if (name.find("-" + std::to_string(killed.pid) + "-") != std::string::npos)
      of_killed.push_back(name);
  killed.kill_hard();  // kill -9 in the middle of a write

  const std::string ours = temp_file_with(dir.path, 0, "");     // this process: running
  const std::string reused = temp_file_with(dir.path, 3, "1");  // this pid, started at another time
  const std::string other_boot = temp_file_with(dir.path, 1, "0123456789abcdef");
  const std::string before_boot = temp_file_with(dir.path, 1, "fedcba9876543210");
  set_mtime(dir.path + "/" + before_boot, 1'000'000);  // untouched since 1970

  std::set<std::string> expected = names_in(dir.path);
  expected.erase(reused);
  expected.erase(before_boot);
  DosFs fs;
  fs.mount('C', dir.path);
  fs.start_in(dir.path);
  EXPECT_EQ(fs.remove_stale_temp_files("C:\\"), 3);
  for (const auto& name : of_killed) expected.erase(name);
  EXPECT_EQ(names_in(dir.path), expected);
  EXPECT_EQ(test::read_file(dir.path + "/MONAT.TRM"), "ALT");
  EXPECT_NE(std::find(expected.begin(), expected.end(), ours), expected.end());
  EXPECT_NE(std::find(expected.begin(), expected.end(), other_boot), expected.end());
  EXPECT_EQ(of_killed.size(), 1u);
}

// At start in the folder current at start and in the data directory, and
// in a folder a month is saved into.
TEST(TempFiles, GoAtStartAndFromTheFolderAMonthIsSavedInto) {
  const std::string kHeader = "1NMuster GmbH{Enter}1{Enter}1{Enter}1991{Enter}500{Enter}";
  test::Session s;
  const std::string daten = s.c_root + "/daten";
  const std::string archiv = daten + "/archiv";
  make_dirs(archiv);
  write_file(s.here("TARUM33.INF"), test::settings_file("C:\\DATEN\\"));
  const std::string dead = "99999";  // a start time no process of this pid has
  const std::string in_start = temp_file_with(s.cwd, 3, dead);
  const std::string in_data = temp_file_with(daten, 3, dead);
  const std::string in_archive = temp_file_with(archiv, 3, dead);
  bool archive_kept_at_start = false;
  s.plat.on_poll = [&] {
    if (s.plat.keys_taken == 0)
      archive_kept_at_start = test::file_exists(archiv + "/" + in_archive);
  };
  // Saved from the data directory's list into ARCHIV\ as JAN.TRM.
  s.run(kHeader + "{Esc}S{Esc}{Down}{Down}{Enter}JAN{Enter}");
  EXPECT_FALSE(test::file_exists(s.cwd + "/" + in_start));
  EXPECT_FALSE(test::file_exists(daten + "/" + in_data));
  EXPECT_TRUE(archive_kept_at_start);
  EXPECT_EQ(names_in(archiv), std::set<std::string>{"JAN.TRM"});
}

}  // namespace
}  // namespace tb
