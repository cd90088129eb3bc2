#include "export/csv_export.h"

#include <cstdio>

#include "export/calendar.h"
#include "files/picture.h"

namespace tb {
namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";
const char kLineEnd[] = "\r\n";

// Quoted where the field holds a separator, a quote or a line end.
std::string field(const std::string& text) {
  if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// A text that a spreadsheet would take for a formula gets an apostrophe in
// front, so a booking text can never compute anything.
std::string text_field(std::string utf8) {
  if (!utf8.empty() && std::string_view("=+-@").find(utf8[0]) != std::string_view::npos)
    utf8 = "'" + utf8;
  return field(utf8);
}

std::string money_or_empty(int64_t cents) { return cents == 0 ? "" : decimal_comma(cents); }

std::string date(int day, const MonthKey& key) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", day, key.month, key.year);
  return buf;
}

}  // namespace

std::string csv_export(const std::vector<LoadedMonth>& months, const AccountNames* names) {
  std::string out = kByteOrderMark;
  out += "Datum;Nr;Einnahme;Ausgabe;Bestand;Konto;Text";
  if (names) out += ";Kontoname";
  out += kLineEnd;
  for (const LoadedMonth& lm : months) {
    const MonthRecord& m = lm.month;
    MonthKey key;
    month_key(m, key);
    out += date(1, key) + ";;;;" + decimal_comma(m.opening_balance) + ";;Anfangsbestand" +
           (names ? ";" : "") + kLineEnd;
    for (size_t i = 0; i < m.bookings.size(); ++i) {
      const Booking& b = m.bookings[i];
      out += date(b.day, key) + ";" + std::to_string(booking_number(i)) + ";" +
             money_or_empty(b.amount > 0 ? b.amount : 0) + ";" +
             money_or_empty(b.amount < 0 ? -int64_t{b.amount} : 0) + ";" +
             decimal_comma(b.balance) + ";" + (b.account == 0 ? "" : std::to_string(b.account)) +
             ";" + text_field(to_utf8(b.text));
      if (names) out += ";" + text_field(account_name(*names, b.account));
      out += kLineEnd;
    }
  }
  return out;
}

}  // namespace tb
