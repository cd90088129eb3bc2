#pragma once
// Real programs for the tests: run with the arguments as given (no shell),
// standard input from bytes, standard output and standard error collected,
// in a chosen folder with extra environment entries.
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "harness.h"

namespace tb::test {

struct Finished {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
  long peak_kb = 0;  // run_measured: the most memory it held resident, in kB
};

// env: VAR=value entries put into (or replacing) the test's own environment.
// make's own variables are left out, so a make run by a test is a make of its
// own, not part of the make that runs the tests.
Finished run_process(const std::vector<std::string>& argv, std::string_view input = "",
                     const std::string& cwd = "", const std::vector<std::string>& env = {});

// run_process under GNU time, which starts the program from a small process
// of its own: peak_kb is then the program's own high-water mark of resident
// memory, as the kernel counts it, not also the test's (a process started
// straight from the test inherits the test's mark).
Finished run_measured(const std::vector<std::string>& argv, std::string_view input = "",
                      const std::string& cwd = "");

// A program left running while the test does something to it.
class Running {
 public:
  Running(const std::vector<std::string>& argv, const std::string& cwd,
          const std::vector<std::string>& env = {}, std::string_view input = "");
  ~Running();  // kills it if it still runs
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

  pid_t pid() const { return pid_; }
  // Waits for its end (it is killed after the deadline); what it wrote.
  Finished wait(int deadline_seconds = 60);

 private:
  TempDir files_;
  pid_t pid_ = -1;
};

// Waits up to the deadline until the file exists; false at the deadline.
bool wait_for_file(const std::string& path, int deadline_seconds = 20);

// Waits up to the deadline until the process runs the program whose file
// name is program (it has come through its execs) and, where sig is not 0,
// has its own handler for that signal in place: a signal sent to it then
// reaches the program as it waits, not the process before the exec or the
// program before it looks after its signals. False at the deadline.
bool runs_as(pid_t pid, const std::string& program, int sig = 0, int deadline_seconds = 20);

// Whether the process is gone (or only a zombie left for its new parent),
// waiting up to the deadline: a killed process ends a moment after the
// signal, later still on a loaded machine.
bool process_gone(pid_t pid, int deadline_seconds = 20);

// Permission bits do not stop root, so a test of them that runs as root (as
// `make test` in CI does) runs itself again as the user nobody, in a process
// of its own, and passes only when that run of it passes, not skipped. True
// when it did so: the test has nothing more to do. False for any other user,
// who runs the test as it is.
bool ran_again_as_nobody();

// The first line of text, without its line end.
std::string first_line(const std::string& text);

// The lines of text, without their line ends.
std::vector<std::string> lines_of(const std::string& text);

// A tool of poppler-utils (pdftotext, pdfinfo, pdffonts) on a PDF file; the
// test fails with a clear message where the package is not installed.
std::string poppler(const std::string& tool, const std::vector<std::string>& args);
// pdftotext -layout of the PDF, pages ended by form feeds.
std::string pdf_text(const std::string& pdf);
// The value of one field of pdfinfo ("Pages", "Title", ...).
std::string pdf_info(const std::string& pdf, const std::string& field);

}  // namespace tb::test
