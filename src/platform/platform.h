#pragma once
// The one interface through which the program reaches screen, keyboard,
// speaker, clock, files, directories and printer. Two implementations: the
// terminal one for users, the headless one for tests (tests/support/, no part
// of the program).
#include "platform/cp437/cp437.h"
#include "platform/dosfs/dosfs.h"
#include "platform/printer/printer.h"
#include "platform/terminal/screen.h"

namespace tb {

struct Date {
  int day;
  int month;
  int year;
  bool operator==(const Date&) const = default;
};

struct TimeOfDay {
  int hour;
  int minute;
  int second;
  bool operator==(const TimeOfDay&) const = default;
};

struct Moment {
  Date date;
  TimeOfDay time;
  bool operator==(const Moment&) const = default;
};

class Platform {
 public:
  Screen screen;
  DosFs fs;

  Platform() = default;
  virtual ~Platform() = default;
  // Returns at once: "" when no key is waiting, else the key string. The
  // terminal presents the screen before it waits for input. Asking for a key
  // ends the step the program was in (DosFs::end_step): a folder changed
  // meanwhile is read anew at the next step.
  Bytes poll_key() {
    fs.end_step();
    return take_key();
  }
  virtual bool key_waiting() = 0;
  // Waits for the next key.
  Bytes next_key() {
    for (;;) {
      if (Bytes key = poll_key(); !key.empty()) return key;
    }
  }
  virtual void beep() = 0;
  Date today() { return now().date; }
  // Local date and time of day; the host's clock unless a platform fixes it.
  virtual Moment now();
  // BIOS equipment byte; bit 6 set means two diskette drives.
  virtual uint8_t equipment_flags() { return 0; }
  // Delivers one printout as one job (error 0, 24 or 57, see
  // deliver_print_job). A signal that ends the program while the job is under
  // way ends the delivery and is thrown as Terminated.
  virtual PrintResult print_job(const PrintJob& job) = 0;

 protected:
  // The key, as poll_key hands it out.
  virtual Bytes take_key() = 0;
  // A platform whose disk fails the files written with *write_fault while
  // that is not 0 (DosFs).
  explicit Platform(const int* write_fault) : fs(write_fault) {}
};

}  // namespace tb
