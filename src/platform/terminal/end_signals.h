#pragma once
// The signals that end the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT), noted
// instead of ending it at once, so that it can end cleanly: terminal given
// back, print command ended, the month rescued, exit status 128 + signal.
#include <memory>

namespace tb {

class EndSignals {
 public:
  EndSignals();   // from now on the signals are noted; a signal ignored before (nohup) stays so
  ~EndSignals();  // the signals are handled again as before
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

// The signal noted since the last EndSignals was made, 0 while none came.
int caught_end_signal();

// Whether the month in the booking editor is written to a rescue file before
// the program ends on this signal. Every signal that ends the program does:
// whoever pressed Ctrl-C in the editor would otherwise lose the month as well.
bool rescues_month(int signal);

// A write past the file size limit (ulimit -f) fails with an error like a
// full disk, instead of killing the process with SIGXFSZ in the middle of a
// save, a printout or the emergency save. For the whole process, at its start.
void ignore_file_size_signal();

}  // namespace tb
