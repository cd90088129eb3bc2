#pragma once
// The platform for tests: keys come from a script, the screen cells are read
// directly, the date and time are fixed, beeps are counted, printer jobs are kept.
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tb {

// Thrown by poll_key when the script has no key left: the test then looks at
// the screen and the files.
struct ScriptEnd {};

// Key script notation: literal UTF-8 characters (turned into code page 437),
// plus {Enter} {Esc} {BS} {Tab} {F1}..{F10} {Up} {Down} {Left} {Right} {PgUp}
// {PgDn} {Home} {End} {Ins} {Del}, and {{ for a literal "{".
std::vector<Bytes> parse_keys(std::string_view script);

class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform() : Platform(&disk_write_errno) {}

  // While not 0, every file written fails when it is written out as if the
  // disk had reported this errno (ENOSPC: full); the old files stay.
  int disk_write_errno = 0;
  std::deque<Bytes> keys;
  int keys_taken = 0;
  int beeps = 0;
  Date date{20, 12, 2026};
  TimeOfDay time{9, 30, 0};
  uint8_t equipment = 0;
  std::vector<Bytes> jobs;
  std::vector<PrintJob> handed;  // every job as print_job got it: bytes, name and title
  int print_result = 0;          // what print_job reports
  // When set, jobs go to this printer destination as on the terminal
  // ("" = LPT1.PRN in printer_start_dir, a file, a PDF, a folder or "|command").
  std::optional<std::string> printer_destination;
  std::string printer_start_dir;
  std::string pdf_renderer;  // the tarumbello-pdf of the build, for PDF destinations
  std::chrono::milliseconds printer_timeout = kPrinterAnswerTimeout;
  std::function<void()> on_poll;  // called before every key is handed out

  void type(std::string_view script);  // appends the keys of a script

  Bytes take_key() override;
  bool key_waiting() override { return false; }
  void beep() override { ++beeps; }
  Moment now() override { return {date, time}; }
  uint8_t equipment_flags() override { return equipment; }
  PrintResult print_job(const PrintJob& job) override;
};

}  // namespace tb
