#pragma once
// One entry of the change log as one line of plain UTF-8 text, written and
// read back by the same grammar:
//
//   2026-05-31 17:42:05 MAI26.TRM Buchung 3 geändert; alt: Tag 12, Betrag -12,50,
//     Konto 4711, Text "Porto"; neu: Tag 12, Betrag -14,50, Konto 4711, Text "Porto, Briefe"
//
// (one line in the file). The subject is "Kopf" or "Buchung N", a changed
// booking whose number moved adds "(vorher M)"; the action is "angelegt"
// (header of a new month), "hinzugefügt", "geändert" or "gelöscht"; "alt:"
// holds the values before, "neu:" those after, each where there are any.
// Texts are quoted, a quote inside doubled; money has a decimal comma.
// Lines of this version name the month file also by its name on the host
// after its DOS name ("KASSEN~1.TRM "Kassenbuch Mai.trm" Kopf angelegt ..."),
// and each save ends with the state it writes:
//
//   2026-05-31 17:42:05 MAI26.TRM "MAI26.TRM" Stand 31 Buchungen,
//     Endbestand 1234,56, SHA-256 <64 digits>, vorher <64 digits>
//
// ("vorher keine Datei" where the save made the file). The chain value
// (files/log_chain.h) follows after all of it.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/sha256.h"

namespace tb {

struct BookingValues {
  int16_t day = 0;
  int32_t amount = 0;
  int32_t account = 0;
  Bytes text;
  bool operator==(const BookingValues&) const = default;
};

struct HeaderValues {
  Bytes firm;
  int16_t start_page = 0;
  Bytes month_name;
  Bytes year;
  int32_t opening = 0;
  bool operator==(const HeaderValues&) const = default;
};

enum class Change { kAdded, kChanged, kDeleted };

struct ChangeEntry {
  Moment time{};
  Bytes file;           // DOS name of the month file
  std::string host;     // its name on the host; "" in lines of older versions
  bool header = false;  // the header; otherwise booking `number`
  Change change = Change::kAdded;
  int number = 0;      // in the month as saved; a deleted booking's as it was
  int old_number = 0;  // a changed booking's number before, when it was another
  HeaderValues old_header, new_header;
  BookingValues old_booking, new_booking;
  bool operator==(const ChangeEntry&) const = default;
};

// The state of a month file a save writes: what it holds and its bytes'
// SHA-256, and the SHA-256 of the file it replaces.
struct SavedState {
  Moment time{};
  Bytes file;        // DOS name
  std::string host;  // name on the host
  int count = 0;     // bookings
  int32_t closing = 0;
  std::string digest;  // 64 small hexadecimal digits
  std::string before;  // the same of the file replaced; "" where there was none
  bool operator==(const SavedState&) const = default;
};

// The line of an entry, without line end.
std::string format_change_entry(const ChangeEntry& e);
std::string format_saved_state(const SavedState& s);

// Reads a line written by format_change_entry; false for any other line.
bool parse_change_entry(std::string_view line, ChangeEntry& e);
bool parse_saved_state(std::string_view line, SavedState& s);

// "2026-05-31 17:42:05", as the lines begin.
std::string time_text(const Moment& t);

// The closing of a month file for good ("festschreiben"), one line of its own:
//
//   2027-01-05 01:12:00 MAI26.TRM festgeschrieben; Datei "Mai26.trm", SHA-256 3f0a...
//
// with the month file's name on the host (quoted as texts are) and the
// SHA-256 of its bytes as they were closed, in 64 small hexadecimal digits.
struct MonthClosing {
  Moment time{};
  Bytes file;             // DOS name of the month file
  std::string host_name;  // its name in the host folder (UTF-8)
  Sha256Digest sha256{};  // of the file's bytes when it was closed
  bool operator==(const MonthClosing&) const = default;
};

std::string format_closing_entry(const MonthClosing& c);

// Reads a line written by format_closing_entry; false for any other line.
bool parse_closing_entry(std::string_view line, MonthClosing& c);

// Whether a host file name can be put on record: UTF-8 without control
// characters, so that its entry stays one line.
bool recordable_host_name(std::string_view name);

}  // namespace tb
