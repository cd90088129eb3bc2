#pragma once
// Runs a program as its own process, without a shell: arguments as they
// are, a working directory, standard output and error caught in full.
#include <string>
#include <vector>

namespace tb::test {

struct CommandResult {
  std::string out;
  std::string err;
  int status = -1;  // the exit status; 128 + signal when a signal ended it
};

// command[0] is looked up on the PATH; env: VAR=value entries added to (or
// replacing those of) the test's own environment.
CommandResult run_command(const std::vector<std::string>& command, const std::string& cwd,
                          const std::vector<std::string>& env = {});

// The real program with these arguments.
CommandResult run_tarumbello(const std::vector<std::string>& args, const std::string& cwd,
                             const std::vector<std::string>& env = {});

// Fails the test with a clear message when a tool the tests need is not
// installed (`make test` installs it).
bool tool_installed(const std::string& name);

}  // namespace tb::test
