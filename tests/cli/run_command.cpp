/*
 * Starts a program directly with posix_spawnp, waits for it to end and hands back its status and
 * output. The caller's environment entries are merged with the test's own, and output goes through
 * files in a temporary folder that are read only after the process has ended. The tarumbello
 * variant merely puts the binary's path in front of the arguments. The tool check is the exception
 * that does go through a shell.
 */
#include "cli/run_command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "harness.h"

extern char** environ;

namespace tb::test {

CommandResult run_command(const std::vector<std::string>& command, const std::string& cwd,
                          const std::vector<std::string>& env) {
  std::vector<std::string> environment = env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // The name keeps its "=", so "HOME=" replaces only HOME and not a variable such as HOMEDIR.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& own : env) replaced = replaced || own.starts_with(name);
    if (!replaced) environment.push_back(entry);
  }
  // Filled only once environment is complete, because a further push_back could move the strings
  // and leave these pointers dangling.
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  // With files instead of pipes the child can't block on a full pipe while the parent sits in
  // waitpid.
  TempDir outputs;
  const std::string out_path = outputs.path + "/out";
  const std::string err_path = outputs.path + "/err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " + command[0]);
  int status = 0;
  // A signal to the test process can interrupt the wait, so only EINTR repeats it.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  CommandResult r;
  // A child ended by SIGTERM, signal 15, gives 143.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = read_file(out_path);
  r.err = read_file(err_path);
  return r;
}

CommandResult run_tarumbello(const std::vector<std::string>& args, const std::string& cwd,
                             const std::vector<std::string>& env) {
  std::vector<std::string> command = {TARUMBELLO_BINARY};
  command.insert(command.end(), args.begin(), args.end());
  return run_command(command, cwd, env);
}

bool tool_installed(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace tb::test
