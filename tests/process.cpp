/*
 * Programs are spawned through env with their standard streams on files in a temporary folder,
 * then polled until they end or a deadline passes. Running owns that folder and the process id;
 * run_process starts one and waits at once, and the measuring and PDF helpers go through
 * run_process. The other waiting functions look repeatedly at the file system or /proc, so they
 * need no parent-child tie to the process. The run as nobody goes its own way, with fork and a
 * pipe, because it must change user before the exec.
 */
#include "process.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace tb::test {
namespace {

// The pointers lead into the given strings, which must stay alive and unchanged while the result
// is used. The null at the end is what exec expects after the last argument.
std::vector<char*> c_strings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Starts argv[0] (searched in PATH) with its standard streams on the files;
// a program that is not found ends with status 127.
pid_t start(const std::vector<std::string>& argv, const std::string& cwd,
            const std::vector<std::string>& env, const std::string& in, const std::string& out,
            const std::string& err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order they were added: the stream files are opened first, so the
  // change of folder has no effect on how their paths resolve.
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  // env(1) puts the entries into the environment and then becomes the program.
  std::vector<std::string> args = {"env", "-u", "MAKEFLAGS", "-u", "MFLAGS", "-u", "MAKELEVEL"};
  // The order matters to env: options, then VAR=value entries, then the program, which is the
  // first argument without an equals sign.
  args.insert(args.end(), env.begin(), env.end());
  args.insert(args.end(), argv.begin(), argv.end());
  pid_t pid = -1;
  // posix_spawnp returns the error number instead of setting errno. It speaks of starting env; a
  // missing argv[0] shows up later, as env's own exit status 127.
  int e = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, c_strings(args).data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (e != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(e));
  return pid;
}

// The shell's convention: exit 3 gives 3, an end by SIGKILL (9) gives 137.
int exit_status(int wait_status) {
  return WIFSIGNALED(wait_status) ? 128 + WTERMSIG(wait_status) : WEXITSTATUS(wait_status);
}

}  // namespace

Finished run_process(const std::vector<std::string>& argv, std::string_view input,
                     const std::string& cwd, const std::vector<std::string>& env) {
  Running running(argv, cwd, env, input);
  return running.wait();
}

Finished run_measured(const std::vector<std::string>& argv, std::string_view input,
                      const std::string& cwd) {
  TempDir dir;
  const std::string report = dir.path + "/peak";
  // The -o report goes to a file of its own, which keeps the figure out of the program's standard
  // error.
  std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M", "-o", report};
  timed.insert(timed.end(), argv.begin(), argv.end());
  Finished f = run_process(timed, input, cwd);
  // "Command exited with non-zero status 1" may come first; the figure last.
  std::string said = read_file(report);
  while (!said.empty() && said.back() == '\n') said.pop_back();
  // A report of one line has no line break left: rfind gives npos, npos + 1 wraps to 0, and the
  // whole text is the figure.
  const std::string figure = said.substr(said.rfind('\n') + 1);
  EXPECT_FALSE(figure.empty()) << "GNU time (package time) did not measure " << argv[0];
  // This replaces the peak that wait took from wait4. The empty case is kept from std::stol, which
  // would throw.
  f.peak_kb = figure.empty() ? 0 : std::stol(figure);
  return f;
}

Running::Running(const std::vector<std::string>& argv, const std::string& cwd,
                 const std::vector<std::string>& env, std::string_view input) {
  // The input must be complete before the start, since the child opens this file for reading; it
  // then meets end of file after the last byte.
  write_file(files_.path + "/in", input);
  pid_ = start(argv, cwd, env, files_.path + "/in", files_.path + "/out", files_.path + "/err");
}

Running::~Running() {
  // pid_ is -1 once wait has collected the process. The test guards kill, for which -1 means every
  // process it may signal.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

// Call it once for each Running: it gives up pid_ when it is done.
Finished Running::wait(int deadline_seconds) {
  Finished f;
  int st = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(deadline_seconds);
  struct rusage usage {};
  while (::wait4(pid_, &st, WNOHANG, &usage) == 0) {
    // After the kill, the blocking wait4 still collects the status, normally 137, and the output
    // written up to then is returned as well.
    if (std::chrono::steady_clock::now() > until) {
      ADD_FAILURE() << "still running after " << deadline_seconds << " s: killed";
      ::kill(pid_, SIGKILL);
      ::wait4(pid_, &st, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The number is free for reuse once the process is collected, so the destructor must not signal
  // it any more.
  pid_ = -1;
  f.status = exit_status(st);
  f.peak_kb = usage.ru_maxrss;
  f.out = read_file(files_.path + "/out");
  f.err = read_file(files_.path + "/err");
  return f;
}

// True means only that the file is there; its writer may not have finished with it.
bool wait_for_file(const std::string& path, int deadline_seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(deadline_seconds);
  while (!file_exists(path)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

namespace {

bool gone_now(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  // "pid (name) state ...": the state follows the last ")".
  size_t paren = line.rfind(')');
  // A program's name may itself contain a bracket: in "42 (a) b) Z 1" the last one counts, and the
  // state stands two characters after it.
  return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] == 'Z';
}

}  // namespace

namespace {

bool runs_as_now(pid_t pid, const std::string& program, int sig) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::vector<char> exe(4096);
  // readlink adds no terminating null, so the string is built from n. A process that has gone
  // gives -1 and counts as not running the program.
  const ssize_t n = ::readlink((proc + "/exe").c_str(), exe.data(), exe.size());
  // The slash makes the whole file name match: "cat" fits /usr/bin/cat but not /usr/bin/netcat.
  if (n <= 0 || !std::string(exe.data(), static_cast<size_t>(n)).ends_with("/" + program))
    return false;
  if (sig == 0) return true;
  // "SigCgt:\t<hex mask>": the signals it has a handler for, bit sig - 1.
  std::ifstream status(proc + "/status");
  // For SIGTERM (15) a mask of 4000 hex shifted right by 14 leaves 1: the handler is in place.
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("SigCgt:"))
      return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1) & 1) != 0;
  return false;
}

}  // namespace

bool runs_as(pid_t pid, const std::string& program, int sig, int deadline_seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(deadline_seconds);
  while (!runs_as_now(pid, program, sig)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

bool process_gone(pid_t pid, int deadline_seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(deadline_seconds);
  while (!gone_now(pid)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

bool ran_again_as_nobody() {
  // This also ends the recursion: the second run is no longer root, gets false here and goes on to
  // the test's body.
  if (::geteuid() != 0) return false;
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter =
      std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  int out[2];
  // dup2 clears the close-on-exec flag on its copies, so the new program keeps standard output and
  // error but neither original pipe end.
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe for the run as nobody";
    return true;
  }
  // The test binary through /proc/self/exe, which nobody can start even
  // where the folders on its path are closed to that user. Debian's nobody
  // and nogroup are 65534.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(out[1], STDERR_FILENO);
    // Groups go first, because after setuid the process may no longer change them. If a step or
    // the exec fails, _exit leaves without running the exit handlers copied from the test.
    if (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0)
      ::execl("/proc/self/exe", "tarumbello_tests", filter.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  std::string said;
  char buffer[4096];
  // The pipe is drained before waitpid, as a child with a full pipe would block and never end.
  // Read returns 0 once the last write end is closed, the parent's own included.
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0)
      said.append(buffer, static_cast<size_t>(n));
    else if (errno != EINTR)
      break;
  }
  ::close(out[0]);
  // When fork fails this stays -1, which reads as exit status 255 and fails the check below.
  int status = -1;
  if (pid > 0) {
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  EXPECT_EQ(exit_status(status), 0) << "as nobody:\n" << said;
  // Exit status 0 is not enough, since a skipped test ends with it too.
  EXPECT_NE(said.find("[  PASSED  ] 1 test."), std::string::npos) << "as nobody:\n" << said;
  return true;
}

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

// A line break at the end adds no empty line, but empty lines between others are kept: "a\n\nb\n"
// gives three.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Status 127 comes from env when it cannot find the tool. After any other failure the test is
// marked failed and the output so far is still returned.
std::string poppler(const std::string& tool, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {tool};
  argv.insert(argv.end(), args.begin(), args.end());
  Finished f = run_process(argv);
  if (f.status == 127) {
    ADD_FAILURE() << tool << " is missing (Debian package poppler-utils, installed by make test)";
    return "";
  }
  EXPECT_EQ(f.status, 0) << tool << " failed: " << f.err;
  return f.out;
}

std::string pdf_text(const std::string& pdf) { return poppler("pdftotext", {"-layout", pdf, "-"}); }

std::string pdf_info(const std::string& pdf, const std::string& field) {
  std::istringstream lines(poppler("pdfinfo", {pdf}));
  std::string line;
  while (std::getline(lines, line)) {
    // The match is at the start of the line and includes the colon, so "Page" does not find
    // "Pages:". The blanks that align the values are then skipped; a missing or empty field gives
    // "".
    if (line.rfind(field + ":", 0) != 0) continue;
    size_t value = line.find_first_not_of(' ', field.size() + 1);
    return value == std::string::npos ? "" : line.substr(value);
  }
  return "";
}

}  // namespace tb::test
