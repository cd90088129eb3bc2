// make install and make uninstall on a temporary destination, the Debian
// package, make run's first line, and the one line a normal user gets where
// the destination or the build folder cannot be written.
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

// The completion where bash-completion finds it for the command tarumbello
// (its share folders as XDG_DATA_DIRS, as for /usr and /usr/local), and the
// sample month and key file byte for byte, which the installed program opens.
void expect_completion_and_examples(const std::string& prefix) {
  EXPECT_EQ(
      read_file(prefix + "/share/bash-completion/completions/tarumbello"),
      read_file(std::string(TARUMBELLO_SOURCE_DIR) + "/packaging/tarumbello-completion.bash"));
  Finished loaded = run_process(
      {"bash", "--norc", "-c",
       "source /usr/share/bash-completion/bash_completion && _completion_loader tarumbello; "
       "complete -p tarumbello"},
      "", "", {"XDG_DATA_DIRS=" + prefix + "/share", "BASH_COMPLETION_USER_DIR=/nonexistent"});
  EXPECT_EQ(loaded.out, "complete -F _tarumbello tarumbello\n") << loaded.err;
  const std::string examples = prefix + "/share/doc/tarumbello/examples";
  EXPECT_EQ(tree(examples), (std::set<std::string>{"MAI26.TRM", "STANDARD.FTS"}));
  for (const char* f : {"MAI26.TRM", "STANDARD.FTS"})
    EXPECT_EQ(read_file(examples + "/" + f),
              read_file(std::string(TARUMBELLO_SOURCE_DIR) + "/docs/" + f))
        << f;
  // The installed program reads the sample month and makes its PDF with its
  // own PDF maker.
  TempDir out;
  Finished printed = run_process(
      {prefix + "/bin/tarumbello", "--print", "-o", out.path + "/mai.pdf", examples + "/MAI26.TRM"},
      "", out.path, {"TARUMBELLO_PRINTER="});
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_EQ(pdf_info(out.path + "/mai.pdf", "Title"), "Kassenabrechnung Mai 2026, Café am Markt");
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
  ASSERT_NO_FATAL_FAILURE(expect_completion_and_examples(dest.path + "/usr"));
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

// The package holds what make install installs, under /usr, and lintian
// finds no error in it.
TEST(Package, HoldsTheProgramTheCompletionAndTheExamples) {
  BuildFolderTurn turn;
  TempDir tmp;
  Finished built = make({"program", std::string("BUILD=") + TARUMBELLO_BUILD_DIR});
  ASSERT_EQ(built.status, 0) << built.out << built.err;
  Finished pack = run_process(
      {"cpack", "--config", TARUMBELLO_BUILD_DIR "/CPackConfig.cmake", "-B", tmp.path + "/deb"});
  ASSERT_EQ(pack.status, 0) << pack.out << pack.err;
  const std::string deb = tmp.path + "/deb/tarumbello_3.3.0_amd64.deb";
  ASSERT_TRUE(file_exists(deb)) << pack.out;
  Finished lintian = run_process({"lintian", "--fail-on", "error", deb});
  ASSERT_NE(lintian.status, 127) << "lintian is missing; make test installs it";
  EXPECT_EQ(lintian.status, 0) << lintian.out << lintian.err;
  Finished unpacked = run_process({"dpkg-deb", "-x", deb, tmp.path + "/root"});
  ASSERT_EQ(unpacked.status, 0) << unpacked.err;
  std::set<std::string> files;
  for (const std::string& f : tree(tmp.path + "/root"))
    if (!f.ends_with("/")) files.insert(f);
  EXPECT_EQ(
      files,
      (std::set<std::string>{
          "usr/bin/tarumbello", "usr/libexec/tarumbello/tarumbello-pdf",
          "usr/share/bash-completion/completions/tarumbello",
          "usr/share/doc/tarumbello/changelog.gz", "usr/share/doc/tarumbello/copyright",
          "usr/share/doc/tarumbello/examples/MAI26.TRM",
          "usr/share/doc/tarumbello/examples/STANDARD.FTS", "usr/share/man/man1/tarumbello.1.gz"}));
  expect_completion_and_examples(tmp.path + "/root/usr");
}

// make run names the folder it starts the program in, before the program
// starts (here it refuses a terminal that cannot place the cursor).
TEST(MakeRun, NamesTheCashBookFolderFirst) {
  BuildFolderTurn turn;
  TempDir tmp;
  const std::string kasse = tmp.path + "/Kasse 2026";
  Finished run = run_process(
      {"make", "-s", "run", std::string("BUILD=") + TARUMBELLO_BUILD_DIR, "KASSE=" + kasse}, "",
      TARUMBELLO_SOURCE_DIR, {"TERM=dumb"});
  EXPECT_NE(run.status, 0);
  EXPECT_NE(
      run.out.find("make run: the cash book in " + kasse + " (KASSE=DIR for another folder)\n"),
      std::string::npos)
      << run.out << run.err;
  EXPECT_TRUE(fs::is_directory(kasse));
  EXPECT_NE(run.err.find("tarumbello: "), std::string::npos) << run.err;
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
