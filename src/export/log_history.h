#pragma once
// The change log read as the history of its month files: the chain over
// all its lines, the entries and saved states of each month file, and which
// saves reached their file. A save reached its file when the next save of
// that file replaced the very state it wrote, or, for the last one, when
// the file holds that state now.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/change_log_line.h"
#include "files/fileops.h"
#include "files/month.h"

namespace tb {

// One line of the log, its chain value taken off.
struct LogLine {
  enum class Kind { kEntry, kState, kClosing, kOther };
  Kind kind = Kind::kOther;
  ChangeEntry entry;
  SavedState state;
  MonthClosing closing;
  // The month file the line is about: DOS name, host name ("" in lines of
  // older versions).
  const Bytes& file() const;
  const std::string& host() const;
};
LogLine parse_log_line(std::string_view text);
// The line as the listing shows it (no chain value).
std::string format_log_line(const LogLine& l);

// Reads the log at log_path line by line: each line's number (from 1), its
// text and its line end ("" for a last line cut off). A line longer than any
// entry comes cut to that length. 0, or the error number of the open or a read.
using LogLineSink =
    std::function<void(size_t number, std::string_view text, std::string_view line_end)>;
int read_log_lines(FileAccess& f, const Bytes& log_path, const LogLineSink& sink);
// Far longer than the longest entry (two headers of 255 characters each,
// every one a doubled quote in three bytes of UTF-8).
constexpr size_t kLongestLogLine = size_t{64} * 1024;

// Which month file a line is about: lines of this version by the file's
// name on the host, those of older versions (no host name) by its DOS name.
struct MonthIdentity {
  Bytes file;              // DOS name
  std::string host;        // host name, "" when unknown
  bool host_exact = true;  // false: compared without regard to case
  bool matches(const Bytes& line_file, const std::string& line_host) const;
};

// The DOS path of the file a host name leads to in the log's folder, "" when
// there is none.
Bytes month_path_by_host(FileAccess& f, const Bytes& log_dir, const std::string& host);

// The saves of the log that did not reach their file, by the numbers of
// their lines (first, last), from one reading of the log; the files are
// read where the log's last state of them must be compared.
struct UnsavedLines {
  std::vector<std::pair<size_t, size_t>> ranges;  // in order
  bool contains(size_t line) const;
};
int unsaved_lines(FileAccess& f, const Bytes& log_dir, UnsavedLines& out);

// What the log proves of one month file.
struct MonthHistory {
  bool log_found = false;
  std::vector<std::string> lines;   // the findings and notes, in German
  std::vector<std::string> late;    // bookings recorded long after their day (notes)
  std::vector<std::string> faults;  // the findings among the lines
  // The SHA-256 of the file's bytes where the history read them.
  std::optional<Sha256Digest> digest;
  // When each booking of the file was first recorded (its index in the file;
  // no time where it was not recorded since the log has states).
  std::vector<std::optional<Moment>> first_recorded;
};
// The change log of one folder read once, for the history of each of its
// month files: the chain over all its lines, and its entries and states,
// each kind held in no more room than the history needs of it (a year's
// log holds tens of thousands of lines).
//
// A booking's entry without the month file's names; a header's values,
// which few entries have, in room of their own.
struct LoggedChange {
  Moment time{};
  Change change = Change::kAdded;
  int number = 0;
  int old_number = 0;
  BookingValues old_booking, new_booking;
  struct Header {
    HeaderValues old_values, new_values;
  };
  std::unique_ptr<Header> header;  // null: an entry of a booking
};
// A save's state: the SHA-256 of the bytes it wrote and of the file it
// replaced (none where it made the file).
struct LoggedState {
  Moment time{};
  Sha256Digest digest{};
  std::optional<Sha256Digest> before;
};
// The month file a line is about, once for all its lines.
struct LoggedFile {
  Bytes file;        // DOS name
  std::string host;  // "" in lines of older versions
};
struct LogItem {
  size_t line = 0;
  LogLine::Kind kind = LogLine::Kind::kOther;  // an entry, a state or a closing
  uint32_t file = 0;                           // in FolderLog::files
  uint32_t at = 0;                             // in FolderLog::changes or ::states by kind
};
struct FolderLog {
  bool found = false;
  size_t chain_break = 0;
  size_t chained_lines = 0;
  size_t lines = 0;
  // Deques: they grow without moving what they hold.
  std::deque<LogItem> items;
  std::vector<LoggedFile> files;
  std::deque<LoggedChange> changes;
  std::deque<LoggedState> states;
  // Its closings in the order of their lines, as month_closing reads them.
  std::vector<MonthClosing> closings;
};
int read_folder_log(FileAccess& f, const Bytes& log_dir, FolderLog& out);

// log: the folder's log as read_folder_log gave it; nullptr: read here.
MonthHistory month_history(FileAccess& f, const Bytes& month_path, const MonthRecord& month,
                           const FolderLog* log = nullptr);

}  // namespace tb
