#pragma once
// The bookings as a DATEV Buchungsstapel, the file a tax advisor imports:
// DATEV-Format EXTF, header version 700, format category 21 (Buchungsstapel),
// format version 13. Windows-1252, ";" between fields, CR LF, text fields in
// double quotes (a quote inside doubled). The header line, the line of the
// 125 column headings, then one line per booking from the cash account
// against the booking's account.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/month_set.h"

namespace tb {

inline constexpr char kDatevSettingsFile[] = "DATEV.INF";

struct DatevOptions {
  int64_t berater = 0;     // Beraternummer, 1001 to 9999999
  int64_t mandant = 0;     // Mandantennummer, 1 to 99999
  int skr = 0;             // Kontenrahmen: 3 (SKR03) or 4 (SKR04)
  int64_t kasse = 0;       // the cash account; 0: 1000 in SKR03, 1600 in SKR04
  int64_t gegenkonto = 0;  // the account of bookings without one; 0: they are refused
};

// Reads DATEV.INF: lines "Berater=29098", "Mandant=55003", "SKR=03", and
// optionally "Kasse=1000", "Gegenkonto=8200"; names case-insensitive, empty
// lines and lines starting with "#" skipped. Each value found is set in
// options; a line that is none of these is named in problems ("DATEV.INF:
// Zeile 2 ...").
void parse_datev_settings(std::string_view bytes, const std::string& file, DatevOptions& options,
                          std::vector<std::string>& problems);

// What keeps the options from a Buchungsstapel: a number missing or out of
// its range, one line each. Empty when they are complete.
std::vector<std::string> datev_option_problems(const DatevOptions& options);

// What keeps the months from one Buchungsstapel beyond their dates: months
// of more than one fiscal year (the calendar year), a booking without an
// account where no Gegenkonto is given, a month given twice.
std::vector<std::string> datev_problems(const std::vector<LoadedMonth>& months,
                                        const DatevOptions& options);

struct DatevFile {
  std::string bytes;               // Windows-1252
  std::vector<std::string> notes;  // what the file holds differently from the months, one line each
};

// created: the time of the export, YYYYMMDDHHMMSSmmm; closed: every month is
// closed (festgeschrieben), which the file then says too. The months must
// have no date problems and no datev_problems. Booking texts keep their
// characters where Windows-1252 has them; each other one becomes "?" and is
// named in the notes, as is a booking of 0,00, which DATEV takes no line of,
// and a text longer than the 60 characters DATEV takes, which is cut.
DatevFile datev_export(const std::vector<LoadedMonth>& months, const DatevOptions& options,
                       const std::string& created, bool closed);

// The Windows-1252 byte of a character, -1 where it has none.
int windows_1252(char32_t c);

}  // namespace tb
