#pragma once
// Runs a program on a pseudo-terminal of its own, with the test in the place of
// the terminal emulator: bytes go in exactly as written (each write one read
// for the program, when the test waits in between), every byte the program
// writes is kept, and the window size changes as a user's window would. Waits
// poll up to a generous deadline, so a loaded machine makes a test slower,
// never wrong.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tb::test {

constexpr std::chrono::milliseconds kPtyDeadline{20000};

class Pty {
 public:
  // Starts command (run directly) in working directory cwd with exactly the
  // environment env, on a terminal of width x height cells.
  Pty(const std::vector<std::string>& command, const std::string& cwd,
      const std::vector<std::string>& env, int width, int height);
  ~Pty();  // kills the program if it still runs
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  void send(std::string_view bytes);
  void signal(int sig);  // sent to the program
  // Waits until the program has read every byte sent so far.
  bool wait_until_read(std::chrono::milliseconds deadline = kPtyDeadline);
  // Sets the window size, as a terminal emulator does when its window changes
  // (the program gets SIGWINCH).
  void resize(int width, int height);

  // Everything the program has written so far.
  const std::string& output() const { return output_; }
  // Takes the program's output until done() holds; false at the deadline or
  // when the program has ended without it.
  bool wait_until(const std::function<bool()>& done,
                  std::chrono::milliseconds deadline = kPtyDeadline);
  bool wait_for(std::string_view text, std::chrono::milliseconds deadline = kPtyDeadline);
  // Waits for the end and returns the exit status (128 + signal after a
  // signal), -1 at the deadline.
  int wait_for_exit(std::chrono::milliseconds deadline = kPtyDeadline);

 private:
  void take_output(int wait_millis);
  bool ended();

  int master_ = -1;
  int slave_ = -1;  // kept open to see what the program has not read yet
  pid_t child_ = -1;
  int status_ = -1;
  std::string output_;
};

}  // namespace tb::test
