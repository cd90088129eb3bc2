#pragma once
// The platform for users: the screen presented on a terminal through
// ncursesw, keys decoded to key strings, the host file system behind the DOS
// drives, printer jobs delivered to a file or a command.
#include <memory>
#include <string>

#include "platform/platform.h"

namespace tb {

class TerminalPlatform : public Platform {
 public:
  TerminalPlatform();
  ~TerminalPlatform() override;  // gives the terminal back as it was

  Bytes take_key() override;
  bool key_waiting() override;
  void beep() override;
  PrintResult print_job(const PrintJob& job) override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tb
