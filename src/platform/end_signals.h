#pragma once
// The signals that end the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT), noted
// instead of ending it at once, so that it can end cleanly: terminal given
// back, print command ended, exit status 128 + signal.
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

}  // namespace tb
