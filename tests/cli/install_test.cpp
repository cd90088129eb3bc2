// make install and make uninstall on a temporary destination, and the one
// line a normal user gets where the destination or the build folder cannot
// be written.
#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "harness.h"
#include "process.h"

namespace fs = std::filesystem;

namespace tb::test {
namespace {

// Whether the ELF file still has a symbol table (debug information comes
// with one; `strip` removes both).
bool has_symbol_table(const std::string& path) {
  std::string bytes = read_file(path);
  if (bytes.size() < sizeof(Elf64_Ehdr)) return true;
  const auto* header = reinterpret_cast<const Elf64_Ehdr*>(bytes.data());
  for (int i = 0; i < header->e_shnum; ++i) {
    size_t at = header->e_shoff + static_cast<size_t>(i) * header->e_shentsize;
    if (at + sizeof(Elf64_Shdr) > bytes.size()) return true;
    const auto* section = reinterpret_cast<const Elf64_Shdr*>(bytes.data() + at);
    if (section->sh_type == SHT_SYMTAB) return true;
  }
  return false;
}

// What stands below root, folders with a trailing "/".
std::set<std::string> tree(const std::string& root) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(root))
    names.insert(fs::relative(e.path(), root).string() + (e.is_directory() ? "/" : ""));
  return names;
}

Finished make(const std::vector<std::string>& args,
              const std::string& dir = TARUMBELLO_SOURCE_DIR) {
  std::vector<std::string> command = {"make", "-s"};
  command.insert(command.end(), args.begin(), args.end());
  return run_process(command, "", dir);
}

// The tests that install from the test run's own build folder take turns:
// each `make install` first brings that folder up to date, and two builds of
// one folder at the same moment would write the same files.
class BuildFolderTurn {
 public:
  BuildFolderTurn()
      : fd_(::open(TARUMBELLO_BUILD_DIR "/.install-test-turn", O_RDWR | O_CREAT | O_CLOEXEC,
                   0644)) {
    while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~BuildFolderTurn() {
    if (fd_ >= 0) ::close(fd_);
  }
  BuildFolderTurn(const BuildFolderTurn&) = delete;
  BuildFolderTurn& operator=(const BuildFolderTurn&) = delete;

 private:
  int fd_;
};

TEST(Install, StrippedProgramAndManPageUnderDestdirAndUninstallRemovesThemAgain) {
  BuildFolderTurn turn;
  TempDir dest;
  const std::string destdir = "DESTDIR=" + dest.path;
  const std::string build = std::string("BUILD=") + TARUMBELLO_BUILD_DIR;
  make_dirs(dest.path + "/usr/bin");
  write_file(dest.path + "/usr/bin/fremd", "not ours");

  Finished install = make({"install", build, destdir, "PREFIX=/usr"});
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  std::set<std::string> installed = tree(dest.path);
  for (const char* f : {"usr/bin/tarumbello", "usr/libexec/tarumbello/tarumbello-pdf",
                        "usr/share/man/man1/tarumbello.1.gz", "usr/share/doc/tarumbello/copyright"})
    EXPECT_TRUE(installed.count(f)) << f;
  EXPECT_FALSE(has_symbol_table(dest.path + "/usr/bin/tarumbello"));
  EXPECT_FALSE(has_symbol_table(dest.path + "/usr/libexec/tarumbello/tarumbello-pdf"));
  EXPECT_TRUE(has_symbol_table(TARUMBELLO_BINARY));  // the check can tell the difference
  Finished version = run_process({dest.path + "/usr/bin/tarumbello", "--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(first_line(version.out), "tarumbello 3.3");

  Finished uninstall = make({"uninstall", build, destdir, "PREFIX=/usr"});
  ASSERT_EQ(uninstall.status, 0) << uninstall.out << uninstall.err;
  // The folders install made are gone, those that were there stay.
  EXPECT_EQ(tree(dest.path), (std::set<std::string>{"usr/", "usr/bin/", "usr/bin/fremd"}));
  // Once removed, there is nothing left to remove.
  Finished again = make({"uninstall", build, destdir, "PREFIX=/usr"});
  EXPECT_NE(again.status, 0);
  EXPECT_TRUE(first_line(again.out).starts_with("Nothing installed under " + dest.path + "/usr"))
      << again.out;
}

// A second install over the first, and an uninstall without the build folder
// (as after make clean): the list in the install tree still knows every file
// and every folder the first install made.
TEST(Install, UninstallAfterASecondInstallAndWithoutTheBuildFolderLeavesNothing) {
  BuildFolderTurn turn;
  TempDir dest;
  const std::string destdir = "DESTDIR=" + dest.path;
  const std::string build = std::string("BUILD=") + TARUMBELLO_BUILD_DIR;
  for (int round = 1; round <= 2; ++round) {
    Finished install = make({"install", build, destdir});
    ASSERT_EQ(install.status, 0) << round << install.out << install.err;
  }
  const std::set<std::string> installed = tree(dest.path);
  EXPECT_TRUE(installed.count("usr/local/share/tarumbello/installed.txt"));
  EXPECT_TRUE(installed.count("usr/local/bin/tarumbello"));

  Finished uninstall = make({"uninstall", "BUILD=" + dest.path + "/no-build", destdir});
  ASSERT_EQ(uninstall.status, 0) << uninstall.out << uninstall.err;
  EXPECT_EQ(tree(dest.path), std::set<std::string>{}) << uninstall.out;
}

// make as a normal user: as root, as the user nobody. The Makefile is
// copied to a folder that user can read; both refusals come before it
// looks at the sources.
TEST(Install, ANormalUserIsToldInOneLineWhatToDo) {
  TempDir tmp;
  ::chmod(tmp.path.c_str(), 0755);
  write_file(tmp.path + "/Makefile", read_file(std::string(TARUMBELLO_SOURCE_DIR) + "/Makefile"));
  make_dirs(tmp.path + "/prefix");
  make_dirs(tmp.path + "/build");
  std::vector<std::string> as_user;
  if (::geteuid() == 0) {
    as_user = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  } else {
    ::chmod((tmp.path + "/build").c_str(), 0555);
  }
  ::chmod((tmp.path + "/prefix").c_str(), 0555);
  auto run_make = [&](std::vector<std::string> args) {
    std::vector<std::string> command = as_user;
    command.insert(command.end(), {"make", "-s"});
    command.insert(command.end(), args.begin(), args.end());
    return run_process(command, "", tmp.path, {"HOME=" + tmp.path});
  };

  Finished install = run_make({"install", "PREFIX=" + tmp.path + "/prefix"});
  EXPECT_NE(install.status, 0);
  EXPECT_EQ(install.out, "No write access to " + tmp.path +
                             "/prefix: install for yourself with make install PREFIX=~/.local "
                             "(or as root)\n")
      << install.err;

  Finished run = run_make({"run", "BUILD=build"});
  EXPECT_NE(run.status, 0);
  EXPECT_TRUE(first_line(run.out).starts_with("build/ is not writable for ")) << run.out << run.err;
  EXPECT_NE(run.out.find("make BUILD=build-"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
}

}  // namespace
}  // namespace tb::test
