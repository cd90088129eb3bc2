// Temporary files left by saves that were killed in the middle: removed when
// no writer holds them and nobody has written to them for minutes, kept
// while a writer may still be writing, whatever their names say.
#include "platform/dosfs/temp_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "harness.h"
#include "platform/dosfs/dosfs.h"
#include "scenario/month_files.h"

namespace tb {
namespace {

using test::make_dirs;
using test::names_in;
using test::write_file;

constexpr time_t kMinutesAgo = 6 * 60;  // longer than a sweep waits

void set_mtime_back(const std::string& path, time_t seconds) {
  const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// The name of the one temporary file in dir that is not in before.
std::string new_temp_file(const std::string& dir, const std::set<std::string>& before) {
  for (const std::string& name : names_in(dir))
    if (!before.count(name) && is_temp_file_name(name)) return name;
  ADD_FAILURE() << "no new temporary file in " << dir;
  return "";
}

// A child process that opens a file for writing (so its temporary file is
// there), says so and waits until its pipe closes, or until it is killed.
struct Writer {
  pid_t pid = -1;
  int hold = -1;  // closing it ends the writer
  std::string temp;

  explicit Writer(const std::string& root) {
    const std::set<std::string> before = names_in(root);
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
      bool ok = fs.open_write("C:\\MONAT.TRM", h) == 0 && fs.write_bytes(h, "HALB") == 0 &&
                fs.flush_all() == 0;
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
    temp = new_temp_file(root, before);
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

// A temporary file as a killed writer leaves it: closed, nobody holding it.
std::string left_temp_file(const std::string& dir) {
  std::string path;
  const int fd = create_temp_file(dir, 0600, path);
  EXPECT_GE(fd, 0);
  close(fd);
  return std::filesystem::path(path).filename().string();
}

TEST(TempFiles, ThoseOfWritersThatNoLongerRunGoAndNoOthers) {
  test::TempDir dir;
  const std::string d = dir.path;
  write_file(d + "/MONAT.TRM", "ALT");
  write_file(d + "/VICTIM.TRM", "OPFER");
  write_file(d + "/.~lock.MONAT.TRM#", "");  // another program's dot file
  Writer running(d);
  Writer killed(d);
  Writer killed_just_now(d);
  killed.kill_hard();  // kill -9 in the middle of a write
  killed_just_now.kill_hard();
  // Names of the forms of older versions, which named the writer (boot,
  // process id, start time) or nothing of it: the names do not count.
  const std::string this_process =
      ".~tarumbello-0123456789abcdef-" + std::to_string(getpid()) + "-1-Ab12Cd";
  const std::string older_form = ".~tarumbello-Ab12Cd";
  write_file(d + "/" + this_process, "");
  write_file(d + "/" + older_form, "");
  // Things that only look like temporary files: never followed, never removed.
  ASSERT_EQ(symlink("VICTIM.TRM", (d + "/.~tarumbello-link").c_str()), 0);
  ASSERT_EQ(mkfifo((d + "/.~tarumbello-fifo").c_str(), 0600), 0);
  make_dirs(d + "/.~tarumbello-dir");
  for (const std::string& name :
       {running.temp, killed.temp, this_process, older_form, std::string(".~tarumbello-link"),
        std::string(".~tarumbello-fifo"), std::string(".~tarumbello-dir")})
    set_mtime_back(d + "/" + name, kMinutesAgo);

  std::set<std::string> expected = names_in(d);
  for (const std::string& gone : {killed.temp, this_process, older_form}) expected.erase(gone);
  DosFs fs;
  fs.mount('C', d);
  fs.start_in(d);
  EXPECT_EQ(fs.remove_stale_temp_files("C:\\"), 3);
  EXPECT_EQ(names_in(d), expected);
  EXPECT_EQ(test::read_file(d + "/MONAT.TRM"), "ALT");
  EXPECT_EQ(test::read_file(d + "/VICTIM.TRM"), "OPFER");
  // The live writer's file and the one written to a moment ago stay.
  EXPECT_TRUE(expected.count(running.temp));
  EXPECT_TRUE(expected.count(killed_just_now.temp));

  // Once its writer has ended without putting it in place, it goes as well.
  running.kill_hard();
  EXPECT_EQ(fs.remove_stale_temp_files("C:\\"), 1);
  EXPECT_FALSE(test::file_exists(d + "/" + running.temp));
}

// A writer holds its temporary file locked from its making until it has its
// name: a sweep by another instance meanwhile leaves it, however old it looks.
TEST(TempFiles, AWriterHoldsItsFileUntilItHasItsName) {
  test::TempDir dir;
  const std::string d = dir.path;
  DosFs fs;
  fs.mount('C', d);
  fs.start_in(d);
  int h = -1;
  ASSERT_EQ(fs.open_write("C:\\MONAT.TRM", h), 0);
  ASSERT_EQ(fs.write_bytes(h, "NEU"), 0);
  ASSERT_EQ(fs.flush_all(), 0);
  const std::string temp = new_temp_file(d, {});
  set_mtime_back(d + "/" + temp, kMinutesAgo);
  // Another instance sweeps the folder while this one saves.
  const pid_t sweeper = fork();
  if (sweeper == 0) _exit(remove_dead_temp_files(d));
  int status = -1;
  ASSERT_EQ(waitpid(sweeper, &status, 0), sweeper);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(fs.close_all(), 0);
  EXPECT_EQ(test::read_file(d + "/MONAT.TRM"), "NEU");
  EXPECT_EQ(names_in(d), std::set<std::string>{"MONAT.TRM"});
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
  const std::string in_start = left_temp_file(s.cwd);
  const std::string in_data = left_temp_file(daten);
  const std::string in_archive = left_temp_file(archiv);
  for (const std::string& path :
       {s.cwd + "/" + in_start, daten + "/" + in_data, archiv + "/" + in_archive})
    set_mtime_back(path, kMinutesAgo);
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
