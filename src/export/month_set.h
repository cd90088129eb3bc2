#pragma once
// The month files a command works on, read through the program's own month
// file reader.
#include <optional>
#include <string>
#include <vector>

#include "files/change_log.h"
#include "files/change_log_line.h"
#include "files/fileops.h"
#include "files/month.h"

namespace tb {

struct MonthSource {
  std::string name;  // as the user named it (UTF-8, as messages show it)
  Bytes path;        // DOS path the drives reach
};

struct LoadedMonth {
  std::string name;  // as the user named it
  Bytes file;        // DOS name of the file, in the lines that name it
  MonthRecord month;
  // Closed for good (where read_closing_into looked): when, with which
  // bytes, and whether the file holds other bytes now.
  std::optional<MonthClosing> closing = std::nullopt;
  bool changed_since_closing = false;
};

// Reads the month of one file and adds it to out; "" when it was read whole,
// else the message for it ("JUN26.TRM: nicht gefunden"), and it is left out.
std::string read_month_into(FileAccess& f, const MonthSource& source,
                            std::vector<LoadedMonth>& out);

// Notes in lm whether the month file at path, which lm was read from, is
// closed for good, and whether it still holds the bytes it was closed with;
// known as month_closing takes it.
void read_closing_into(FileAccess& f, const Bytes& path, LoadedMonth& lm,
                       const KnownClosings& known = {});

// Reads every month in the order given. Returns one message per file that
// could not be read whole; those are left out.
std::vector<std::string> read_months(FileAccess& f, const std::vector<MonthSource>& sources,
                                     std::vector<LoadedMonth>& out);

// Why a file could not be read: the error number of its open, or
// kTooManyBookings.
std::string read_problem(int error);

}  // namespace tb
