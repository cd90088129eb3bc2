#pragma once
// The platform of the commands that work on files without the screen
// (exports, the year check, the change log): the host's files behind the
// same drives as on the terminal, the local clock. No key ever comes and the
// screen is shown nowhere.
#include <string>

#include "platform/platform.h"

namespace tb {

class CommandPlatform : public Platform {
 public:
  CommandPlatform();  // drives over the host, started in its working directory

  Bytes poll_key() override;  // a command never waits for keys: internal error 51
  bool key_waiting() override { return false; }
  void beep() override {}
  Date today() override;
  int print_job(const Bytes& job) override;  // no printer here: 24

  // The DOS path of a file named as on the host (absolute, or relative to the
  // working directory); "" when the drives cannot reach it.
  Bytes dos_path(const std::string& host_path);
};

}  // namespace tb
