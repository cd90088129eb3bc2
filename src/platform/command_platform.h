#pragma once
// The platform of the commands that work without the screen (printing,
// exports, the year check, the change log): the host's files behind the same
// drives as on the terminal, the local clock, printer jobs delivered to the
// destination. No key ever comes and the screen cells are shown nowhere.
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/printer/printer.h"
#include "platform/terminal/end_signals.h"

namespace tb {

class CommandPlatform : public Platform {
 public:
  // The drives mounted as on the terminal, C: current in printer.start_dir
  // (the working directory when that is empty). The commands only read
  // files, so each folder's listing is read once and held.
  explicit CommandPlatform(PrinterSettings printer = {});

  // There is no keyboard: a dialog that waits for a key is an internal error.
  Bytes take_key() override;
  bool key_waiting() override { return false; }
  void beep() override {}
  // Throws Terminated when a signal ended the delivery.
  PrintResult print_job(const PrintJob& job) override;

  // The DOS path of a file named as on the host (absolute, or relative to the
  // working directory); "" when the drives cannot reach it. A file that C:
  // cannot reach (a dot folder on the way) is reached through its folder,
  // mounted on the spare drive (the first free one from E: on), one folder
  // at a time, so that files of any number of folders can be read one after
  // the other: such a path holds until the next call for a file of another
  // folder. Only a file whose own name starts with a dot stays out of reach,
  // as DOS never sees such a name.
  Bytes dos_path(const std::string& host_path);
  // The same for a directory: "C:\DATEN\"; "" when the drives cannot reach it.
  Bytes dos_dir(const std::string& host_dir);

  // From now on the signals that end the program are noted instead, so a
  // delivery under way ends cleanly; end_signal() tells which came (0: none).
  void note_end_signals();
  int end_signal() const { return end_signals_ ? caught_end_signal() : 0; }

 private:
  // The spare drive, with the host folder mounted on it for dos_path.
  char drive_for(const std::string& folder);

  std::optional<EndSignals> end_signals_;
  PrinterSettings printer_;
  char spare_drive_ = 0;
  std::string spare_folder_;  // the real host folder on it
};

}  // namespace tb
