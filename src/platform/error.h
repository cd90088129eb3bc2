#pragma once
// Errors carry the program's error numbers. File and device errors (52 to 76)
// only raise the I/O error flag; every other number is fatal and travels as this
// exception to the one place that shows "System Fehler ".
#include <string>

namespace tb {

// The error numbers of the DOS program, named as its BASIC named them.
constexpr int kIllegalFunctionCall = 5;  // a screen position, colour or drive out of range
constexpr int kSubscriptOutOfRange = 9;  // more windows than the window pool holds
constexpr int kDeviceTimeout = 24;       // the printer does not answer
constexpr int kOutOfPaper = 27;
constexpr int kInternalError = 51;
constexpr int kBadFileNumber = 52;  // a handle that is not open
constexpr int kFileNotFound = 53;
constexpr int kBadFileMode = 54;  // reading a file opened for writing, or the other way
constexpr int kDeviceIoError = 57;
constexpr int kFileAlreadyExists = 58;
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;
constexpr int kBadFileName = 64;
constexpr int kTooManyFiles = 67;
constexpr int kDeviceUnavailable = 68;  // a drive that does not exist
constexpr int kPermissionDenied = 70;   // a medium that can only be read
constexpr int kDiskNotReady = 71;       // a drive without a medium
constexpr int kPathFileAccessError = 75;
constexpr int kPathNotFound = 76;

// The file and device errors, which only raise the I/O error flag.
constexpr int kFirstFileError = kBadFileNumber;
constexpr int kLastFileError = kPathNotFound;
constexpr bool is_file_error(int number) {
  return number >= kFirstFileError && number <= kLastFileError;
}

// The program's own: a month file with more bookings than the month record holds.
constexpr int kTooManyBookings = -1;

struct SystemError {
  int number;
  std::string cause = "";  // what went wrong in German words (UTF-8), when more is known
};

// Thrown by the terminal's key poll after SIGINT, SIGTERM, SIGHUP or SIGQUIT:
// the program unwinds, the terminal is given back, the process ends with
// status 128 + signal.
struct Terminated {
  int signal;
  // What the program has to say on standard error once the terminal is given
  // back (where the emergency save went); filled in while it unwinds.
  std::string report = {};
};

}  // namespace tb
