/*
 * Builds a DATEV booking batch in memory as Windows-1252 bytes: a header line, a line of column
 * headings, then one line for each booking whose amount is not zero. Settings are read by
 * parse_datev_settings, which looks at their form alone; datev_option_problems then checks their
 * ranges and datev_problems the months. Both lists should be empty before datev_export is called,
 * because it drops the result of month_key and takes the accounts as they are. What it leaves out,
 * shortens or replaces goes into the notes of the returned DatevFile. Text stays UTF-8 until
 * to_windows_1252 turns it into one byte a character.
 */
#include "export/datev_export.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "export/calendar.h"
#include "export/journal_export.h"
#include "files/picture.h"
#include "platform/cp437/cp437.h"
#include "platform/cp437/utf8.h"

namespace tb {
namespace {

const char kLineEnd[] = "\r\n";
constexpr size_t kLongestText = 60;  // characters of a Buchungstext, one byte each

// The column headings of the booking lines, format version 13, in the order
// of DATEV's published format description (DATEV-Format, Buchungsstapel) ("–" is Windows-1252
// 0x96). DATEV reads the columns by their place; the headings name them for the eye.
constexpr std::array<const char*, 125> kColumns = {"Umsatz (ohne Soll/Haben-Kz)",
                                                   "Soll/Haben-Kennzeichen",
                                                   "WKZ Umsatz",
                                                   "Kurs",
                                                   "Basis-Umsatz",
                                                   "WKZ Basis-Umsatz",
                                                   "Konto",
                                                   "Gegenkonto (ohne BU-Schlüssel)",
                                                   "BU-Schlüssel",
                                                   "Belegdatum",
                                                   "Belegfeld 1",
                                                   "Belegfeld 2",
                                                   "Skonto",
                                                   "Buchungstext",
                                                   "Postensperre",
                                                   "Diverse Adressnummer",
                                                   "Geschäftspartnerbank",
                                                   "Sachverhalt",
                                                   "Zinssperre",
                                                   "Beleglink",
                                                   "Beleginfo – Art 1",
                                                   "Beleginfo – Inhalt 1",
                                                   "Beleginfo – Art 2",
                                                   "Beleginfo – Inhalt 2",
                                                   "Beleginfo – Art 3",
                                                   "Beleginfo – Inhalt 3",
                                                   "Beleginfo – Art 4",
                                                   "Beleginfo – Inhalt 4",
                                                   "Beleginfo – Art 5",
                                                   "Beleginfo – Inhalt 5",
                                                   "Beleginfo – Art 6",
                                                   "Beleginfo – Inhalt 6",
                                                   "Beleginfo – Art 7",
                                                   "Beleginfo – Inhalt 7",
                                                   "Beleginfo – Art 8",
                                                   "Beleginfo – Inhalt 8",
                                                   "KOST1 – Kostenstelle",
                                                   "KOST2 – Kostenstelle",
                                                   "Kost-Menge",
                                                   "EU-Land u. UStID",
                                                   "EU-Steuersatz",
                                                   "Abw. Versteuerungsart",
                                                   "Sachverhalt L+L",
                                                   "Funktionsergänzung L+L",
                                                   "BU 49 Hauptfunktionstyp",
                                                   "BU 49 Hauptfunktionsnummer",
                                                   "BU 49 Funktionsergänzung",
                                                   "Zusatzinformation – Art 1",
                                                   "Zusatzinformation – Inhalt 1",
                                                   "Zusatzinformation – Art 2",
                                                   "Zusatzinformation – Inhalt 2",
                                                   "Zusatzinformation – Art 3",
                                                   "Zusatzinformation – Inhalt 3",
                                                   "Zusatzinformation – Art 4",
                                                   "Zusatzinformation – Inhalt 4",
                                                   "Zusatzinformation – Art 5",
                                                   "Zusatzinformation – Inhalt 5",
                                                   "Zusatzinformation – Art 6",
                                                   "Zusatzinformation – Inhalt 6",
                                                   "Zusatzinformation – Art 7",
                                                   "Zusatzinformation – Inhalt 7",
                                                   "Zusatzinformation – Art 8",
                                                   "Zusatzinformation – Inhalt 8",
                                                   "Zusatzinformation – Art 9",
                                                   "Zusatzinformation – Inhalt 9",
                                                   "Zusatzinformation – Art 10",
                                                   "Zusatzinformation – Inhalt 10",
                                                   "Zusatzinformation – Art 11",
                                                   "Zusatzinformation – Inhalt 11",
                                                   "Zusatzinformation – Art 12",
                                                   "Zusatzinformation – Inhalt 12",
                                                   "Zusatzinformation – Art 13",
                                                   "Zusatzinformation – Inhalt 13",
                                                   "Zusatzinformation – Art 14",
                                                   "Zusatzinformation – Inhalt 14",
                                                   "Zusatzinformation – Art 15",
                                                   "Zusatzinformation – Inhalt 15",
                                                   "Zusatzinformation – Art 16",
                                                   "Zusatzinformation – Inhalt 16",
                                                   "Zusatzinformation – Art 17",
                                                   "Zusatzinformation – Inhalt 17",
                                                   "Zusatzinformation – Art 18",
                                                   "Zusatzinformation – Inhalt 18",
                                                   "Zusatzinformation – Art 19",
                                                   "Zusatzinformation – Inhalt 19",
                                                   "Zusatzinformation – Art 20",
                                                   "Zusatzinformation – Inhalt 20",
                                                   "Stück",
                                                   "Gewicht",
                                                   "Zahlweise",
                                                   "Forderungsart",
                                                   "Veranlagungsjahr",
                                                   "Zugeordnete Fälligkeit",
                                                   "Skontotyp",
                                                   "Auftragsnummer",
                                                   "Buchungstyp",
                                                   "USt-Schlüssel (Anzahlungen)",
                                                   "EU-Mitgliedstaat (Anzahlungen)",
                                                   "Sachverhalt L+L (Anzahlungen)",
                                                   "EU-Steuersatz (Anzahlungen)",
                                                   "Erlöskonto (Anzahlungen)",
                                                   "Herkunft-Kz",
                                                   "Leerfeld",
                                                   "KOST-Datum",
                                                   "SEPA-Mandatsreferenz",
                                                   "Skontosperre",
                                                   "Gesellschaftername",
                                                   "Beteiligtennummer",
                                                   "Identifikationsnummer",
                                                   "Zeichnernummer",
                                                   "Postensperre bis",
                                                   "Bezeichnung SoBil-Sachverhalt",
                                                   "Kennzeichen SoBil-Buchung",
                                                   "Festschreibung",
                                                   "Leistungsdatum",
                                                   "Datum Zuord. Steuerperiode",
                                                   "Fälligkeit",
                                                   "Generalumkehr (GU)",
                                                   "Steuersatz",
                                                   "Land",
                                                   "Abrechnungsreferenz",
                                                   "BVV-Position (Betriebsvermögensvergleich)",
                                                   "EU-Mitgliedstaat u. UStID (Ursprung)",
                                                   "EU-Steuersatz (Ursprung)",
                                                   "Abw. Skontokonto"};

// The columns a booking line fills (numbered from 1); every other is empty.
enum Column : size_t {
  kUmsatz = 1,       // the amount, always positive, decimal comma
  kSollHaben = 2,    // "S" for an income (the cash account debited), "H" for an expense
  kKonto = 7,        // the cash account
  kGegenkonto = 8,   // the booking's account
  kBelegdatum = 10,  // TTMM
  kBelegfeld1 = 11,  // the booking's number within its month
  // Marks the last filled column: datev_export appends 125 - 14 = 111 semicolons after it. The
  // columns before it are placed there by semicolons written out by hand, so a new number in this
  // list moves nothing until those strings change too.
  kBuchungstext = 14,
};

// Windows-1252 0x80 to 0x9F; 0 where the code page has no character.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// UTF-8 as Windows-1252; missing: the characters it has not, once each.
std::string to_windows_1252(std::string_view utf8, std::string* missing = nullptr);

// Doubles each inner quote and puts quotes around the whole, so Fa. "Nord" becomes "Fa. ""Nord""";
// a semicolon in the text then stays part of the field. Must come after any cutting to length, or
// half of a doubled quote could be cut off.
std::string quoted(const std::string& windows_1252) {
  std::string out = "\"";
  for (char c : windows_1252) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string two(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

std::string ymd(int year, int month, int day) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", year, month, day);
  return buf;
}

// 0 stands for not set, in which case the chart of accounts decides: 1600 for SKR 04, 1000 for any
// other value. datev_option_problems lets only 3 and 4 pass, so the second default is that of SKR
// 03.
int64_t cash_account(const DatevOptions& o) {
  if (o.kasse != 0) return o.kasse;
  return o.skr == 4 ? 1600 : 1000;
}

bool parse_number(std::string_view text, int64_t& value) {
  // Twelve digits at most keep value far below the int64_t limit, so the loop needs no overflow
  // check. A sign, a blank or a decimal point fails; after a failure value may hold the digits
  // read so far ("12a" leaves 12), so it counts only when true is returned.
  if (text.empty() || text.size() > 12) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

std::string trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return "";
  return std::string(s.substr(first, s.find_last_not_of(" \t\r") - first + 1));
}

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The header line: the 31 fields of the format description's header.
std::string header(const std::vector<LoadedMonth>& months, const DatevOptions& o,
                   const std::string& created, bool closed) {
  // Both start at the far end of the range, so the first month replaces them whatever its date.
  // MonthKey compares year before month: December 2025 lies before January 2026.
  MonthKey first{9999, 12}, last{0, 1};
  for (const LoadedMonth& lm : months) {
    MonthKey key;
    // The result is not looked at: a month without a calendar date would leave key at 0/0 and pull
    // first down to it, so every month needs a valid name and year by now.
    month_key(lm.month, key);
    first = std::min(first, key);
    last = std::max(last, key);
  }
  // One month gives "03/2026", several give "01-03/2026". The year is written once, which is
  // enough because datev_problems reports months of different years. With "Kassenbuch " in front
  // the longer form has 21 characters, within the 30 of the field.
  const std::string period =
      first == last ? two(first.month) + "/" + std::to_string(first.year)
                    : two(first.month) + "-" + two(last.month) + "/" + std::to_string(last.year);
  // The order is the format; each entry is found by its place. Text fields carry their quotes even
  // when empty, number and date fields stay bare. The array has a fixed size of 31: one entry too
  // many does not compile, but one too few does, and leaves the later fields shifted and the last
  // one empty.
  const std::string fields[31] = {
      "\"EXTF\"",
      "700",
      "21",
      "\"Buchungsstapel\"",
      "13",
      created,                                          // 6 erzeugt am
      "",                                               // 7 importiert
      "\"TB\"",                                         // 8 Herkunft
      "\"tarumbello\"",                                 // 9 exportiert von
      "\"\"",                                           // 10 importiert von
      std::to_string(o.berater),                        // 11
      std::to_string(o.mandant),                        // 12
      ymd(first.year, 1, 1),                            // 13 WJ-Beginn: the calendar year
      "4",                                              // 14 Sachkontenlänge
      ymd(first.year, first.month, 1),                  // 15 Datum vom
      ymd(last.year, last.month, days_in_month(last)),  // 16 Datum bis
      quoted("Kassenbuch " + period),                   // 17 Bezeichnung, at most 30 characters
      "\"\"",                                           // 18 Diktatkürzel
      "1",                                              // 19 Buchungstyp: Finanzbuchführung
      "",                                               // 20 Rechnungslegungszweck
      closed ? "1" : "0",                               // 21 Festschreibung
      "\"EUR\"",                                        // 22 WKZ
      "",
      "\"\"",
      "",
      "",                  // 23 - 26
      quoted(two(o.skr)),  // 27 Sachkontenrahmen
      "",
      "",
      "",
      "\"\""};  // 28 - 31
  std::string line;
  // The separator depends on line being empty, which works because the first field is not; with an
  // empty first field the next semicolon would be missing.
  for (const std::string& f : fields) line += (line.empty() ? "" : ";") + f;
  return line + kLineEnd;
}

}  // namespace

// Gives the byte for a character, or -1. ASCII and U+00A0 to U+00FF keep their value; the 32
// places between are looked up in kHigh, where the index is the offset from 0x80: U+20AC stands at
// 0 and gives 0x80, U+2013 at 22 and gives 0x96. The control characters U+0080 to U+009F are not
// in the table and give -1.
int windows_1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] != 0 && kHigh[i] == c) return 0x80 + i;
  return -1;
}

namespace {

// Writes exactly one byte for each character read, so the size of the result is the number of
// characters; datev_export relies on that for its length limit. Characters without a byte become
// "?", and their UTF-8 form is added to missing unless it is there already: "Ω 5 Ω" gives "? 5 ?"
// and missing "Ω". missing is appended to, not cleared, and may be null.
std::string to_windows_1252(std::string_view utf8, std::string* missing) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const size_t at = i;
    const char32_t c = next_utf8(utf8, i);
    const int b = c == kNotUtf8 ? -1 : windows_1252(c);
    // The limit catches more than the -1 of an unknown character: control characters below 0x20
    // also become "?", so a line break in a booking text cannot split the line of the batch.
    if (b >= 0x20) {
      out += static_cast<char>(b);
      continue;
    }
    out += '?';
    const std::string ch(utf8.substr(at, i - at));
    if (missing && missing->find(ch) == std::string::npos) *missing += ch;
  }
  return out;
}

}  // namespace

// Changes options in place, line by line: a setting that is not named keeps the value it came
// with, and of two lines for the same setting the last one counts. A bad line adds a problem and
// the reading goes on, so options may be partly filled when problems is not empty. Ranges are left
// to datev_option_problems.
void parse_datev_settings(std::string_view bytes, const std::string& file, DatevOptions& options,
                          std::vector<std::string>& problems) {
  size_t number = 0;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string line = trimmed(bytes.substr(at, end - at));
    at = end + 1;
    // Counted before blank lines and # comments are skipped, so messages give the line an editor
    // shows.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const size_t eq = line.find('=');
    const std::string name = eq == std::string::npos ? "" : lower(trimmed(line.substr(0, eq)));
    int64_t value = 0;
    const bool numeric =
        eq != std::string::npos && parse_number(trimmed(line.substr(eq + 1)), value);
    // skr is missing from this choice because the pointer is for int64_t fields, while skr takes a
    // value cast to int; it gets its own branch below.
    int64_t* field = name == "berater"      ? &options.berater
                     : name == "mandant"    ? &options.mandant
                     : name == "kasse"      ? &options.kasse
                     : name == "gegenkonto" ? &options.gegenkonto
                                            : nullptr;
    if (numeric && field) {
      *field = value;
    } else if (numeric && name == "skr") {
      // The cap comes before the cast, as twelve digits do not fit an int. A wrong number stays
      // wrong: 103 turns into 99, and datev_option_problems refuses that as well.
      options.skr = static_cast<int>(std::min<int64_t>(value, 99));
    } else {
      problems.push_back(file + ": Zeile " + std::to_string(number) +
                         " ist keine Einstellung (Berater=, Mandant=, SKR=, Kasse=, Gegenkonto=)");
    }
  }
}

std::vector<std::string> datev_option_problems(const DatevOptions& o) {
  std::vector<std::string> problems;
  // In these three checks 0 means not given and gets the text that names the option to use;
  // another value outside the range is quoted back.
  if (o.berater < 1001 || o.berater > 9999999)
    problems.push_back(o.berater == 0 ? "Beraternummer fehlt (--berater N, 1001 bis 9999999)"
                                      : "Beraternummer " + std::to_string(o.berater) +
                                            " liegt nicht zwischen 1001 und 9999999");
  if (o.mandant < 1 || o.mandant > 99999)
    problems.push_back(o.mandant == 0 ? "Mandantennummer fehlt (--mandant N, 1 bis 99999)"
                                      : "Mandantennummer " + std::to_string(o.mandant) +
                                            " liegt nicht zwischen 1 und 99999");
  if (o.skr != 3 && o.skr != 4)
    problems.push_back(o.skr == 0 ? "Kontenrahmen fehlt (--skr 03 oder 04)"
                                  : "Kontenrahmen " + two(o.skr) + " ist weder 03 noch 04");
  // 0 is allowed for both: cash_account then picks a default, and a missing contra account matters
  // only if a booking has none, which datev_problems checks.
  for (const auto& [account, name] :
       {std::pair{o.kasse, "Kassenkonto"}, std::pair{o.gegenkonto, "Gegenkonto"}})
    if (account > 999999999)
      problems.push_back(std::string(name) + " " + std::to_string(account) +
                         " hat mehr als 9 Stellen");
  return problems;
}

std::vector<std::string> datev_problems(const std::vector<LoadedMonth>& months,
                                        const DatevOptions& options) {
  // One header holds one start of the business year and the booking lines carry no year, so all
  // months must belong to the same one.
  std::vector<std::string> problems =
      months_of_other_years(months, "Wirtschaftsjahr", "ein Buchungsstapel je Wirtschaftsjahr");
  if (options.gegenkonto == 0)
    for (const LoadedMonth& lm : months)
      for (size_t i = 0; i < lm.month.bookings.size(); ++i)
        if (lm.month.bookings[i].account == 0)
          problems.push_back(lm.name + ": Buchung " + std::to_string(booking_number(i)) +
                             " hat kein Konto (--gegenkonto N nimmt N dafür)");
  for (std::string& p : journal_problems(months)) problems.push_back(std::move(p));
  return problems;
}

DatevFile datev_export(const std::vector<LoadedMonth>& months, const DatevOptions& options,
                       const std::string& created, bool closed) {
  DatevFile file;
  std::string& out = file.bytes;
  out = header(months, options, created, closed);
  std::string headings;
  for (const char* c : kColumns) headings += (headings.empty() ? "" : ";") + std::string(c);
  out += to_windows_1252(headings) + kLineEnd;
  const std::string cash = std::to_string(cash_account(options));
  // A line has 13 semicolons up to column 14 and 111 from here, 124 in all, which makes 125
  // columns. The two counts must be kept in step with kColumns.
  const std::string empty_rest(kColumns.size() - kBuchungstext, ';');
  // Sorted here, so the caller's order of months does not matter except between files of the same
  // calendar month; the notes follow the same order.
  for (size_t index : calendar_order(months)) {
    const LoadedMonth& lm = months[index];
    MonthKey key;
    month_key(lm.month, key);
    for (size_t i = 0; i < lm.month.bookings.size(); ++i) {
      const Booking& b = lm.month.bookings[i];
      // The number comes from the place in the month, not from the lines written, so a booking
      // skipped below leaves a gap and the later ones keep theirs.
      const std::string booking = lm.name + ": Buchung " + std::to_string(booking_number(i));
      if (b.amount == 0) {
        file.notes.push_back(booking +
                             " über 0,00 steht nicht im Stapel (DATEV nimmt keinen Umsatz 0)");
        continue;
      }
      std::string missing;
      // Converted before it is cut: here one byte is one character, while cutting the UTF-8 text
      // at 60 could split an umlaut.
      std::string text = to_windows_1252(to_utf8(b.text), &missing);
      // A text typed has 20 characters; a longer one of a file written
      // elsewhere is cut to the 60 that DATEV takes.
      if (text.size() > kLongestText) {
        text.resize(kLongestText);
        file.notes.push_back(booking + ": Buchungstext auf 60 Zeichen gekürzt");
      }
      if (!missing.empty()) {
        std::string note = booking;
        note += ": \"" + missing;
        note += "\" gibt es in Windows-1252 nicht, im Buchungstext steht \"?\"";
        file.notes.push_back(std::move(note));
      }
      // Columns 1 to 14 in order, then the empty rest in one piece.
      out += decimal_comma(b.amount < 0 ? -int64_t{b.amount} : b.amount);                   // 1
      // The sign moves into this column: -1250 is written as 1250 with "H", 1250 as it is with
      // "S". Zero cannot get here, it was skipped above.
      out += b.amount > 0 ? ";\"S\"" : ";\"H\"";                                            // 2
      out += ";;;;;" + cash;                                                                // 3-7
      // A booking's own account wins over the fallback. 0 could be written only if both were
      // unset, which datev_problems reports beforehand.
      out += ";" + std::to_string(b.account != 0 ? b.account : options.gegenkonto) + ";;";  // 8, 9
      // 8 May becomes "0805"; the year is found only in the header.
      out += two(b.day) + two(key.month);                                                   // 10
      out += ";" + quoted(std::to_string(booking_number(i))) + ";;;";                       // 11-13
      out += quoted(text);                                                                  // 14
      out += empty_rest;
      out += kLineEnd;
    }
  }
  return file;
}

}  // namespace tb
