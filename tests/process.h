#pragma once
// Runs a program as a child process (no shell) and collects what it writes:
// for the tests of the command line, the build steps and the man page.
#include <string>
#include <vector>

namespace tb::test {

struct ProcessResult {
  int status = -1;  // exit status, or 128 + the signal that ended it
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs command (program searched in PATH, then its arguments) in folder dir
// ("" for the current one), with the test's environment plus the VAR=value
// entries of env. make's own variables are left out, so a make run by a
// test is a make of its own, not part of the make that runs the tests.
ProcessResult run_process(const std::vector<std::string>& command, const std::string& dir = "",
                          const std::vector<std::string>& env = {});

// The first line of text, without its line end.
std::string first_line(const std::string& text);

}  // namespace tb::test
