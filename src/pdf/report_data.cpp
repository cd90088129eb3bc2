/*
 * Turns the tab-separated text of a year report into a ReportData and formats cent amounts for
 * printing. parse_report_data goes through the text line by line, splits each line into fields,
 * and picks the record by its first field and field count. Numeric fields go through one strict
 * reader. The first line that fits no record or holds a bad number ends the reading with its line
 * number, and out then keeps what was read so far.
 */
#include "pdf/report_data.h"

#include <cstdio>

namespace tb {
namespace {

// Even an empty line gives one empty field, so the caller may read f[0] unchecked. Neighbouring
// tabs give empty fields, which keeps later fields at their index.
std::vector<std::string> fields_of(std::string_view line) {
  std::vector<std::string> fields;
  for (size_t at = 0;;) {
    const size_t tab = line.find('\t', at);
    fields.emplace_back(line.substr(at, tab == std::string_view::npos ? line.npos : tab - at));
    if (tab == std::string_view::npos) return fields;
    at = tab + 1;
  }
}

// Digits with an optional leading minus only: "", "-", "+5" and "1,50" are refused.
bool number(const std::string& text, int64_t& value) {
  size_t i = text.starts_with('-') ? 1 : 0;
  if (i == text.size() || text.size() > 19) return false;
  value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  if (text.starts_with('-')) value = -value;
  return true;
}

bool numbers(const std::vector<std::string>& f,
             std::initializer_list<std::pair<size_t, int64_t*>> at) {
  for (const auto& [index, value] : at)
    if (index >= f.size() || !number(f[index], *value)) return false;
  return true;
}

}  // namespace

std::string euro(int64_t cents) {
  // Negated as unsigned, since the smallest int64_t has no positive counterpart. The sign is
  // printed apart: -5 gives 0 and 05, so "-0,05", where a signed -5 / 100 would lose the minus.
  const uint64_t mag = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%s%llu,%02llu", cents < 0 ? "-" : "",
                static_cast<unsigned long long>(mag / 100),
                static_cast<unsigned long long>(mag % 100));
  return buf;
}

std::string parse_report_data(std::string_view text, ReportData& out) {
  out = ReportData{};
  size_t line_number = 0;
  bool summed = false;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::vector<std::string> f = fields_of(text.substr(at, end - at));
    // Past the line break, so a final one starts no further record; an empty line in between is
    // refused.
    at = end + 1;
    ++line_number;
    const std::string& kind = f[0];
    bool fine = true;
    if (line_number == 1) {
      fine = kind == "Jahresbericht" && f.size() == 2 && f[1] == "1";
    } else if (kind == "Firma" && f.size() == 2) {
      out.firm = f[1];
    } else if (kind == "Jahr" && f.size() == 2) {
      int64_t year = 0;
      fine = number(f[1], year) && year >= 1 && year <= 9999;
      out.year = static_cast<int>(year);
    } else if (kind == "Befund" && f.size() == 2) {
      out.findings.push_back(f[1]);
    } else if ((kind == "Monat" && f.size() == 10) || (kind == "Fehlt" && f.size() == 3)) {
      ReportMonth& m = out.months.emplace_back();
      int64_t month = 0;
      fine = numbers(f, {{1, &month}}) && month >= 1 && month <= 12;
      m.month = static_cast<int>(month);
      m.name = f[2];
      // A "Fehlt" record has just three fields, so f[3] to f[9] may be read only for "Monat".
      m.missing = kind == "Fehlt";
      if (!m.missing) {
        m.file = f[3];
        m.verdict = f[9];
        fine = fine && numbers(f, {{4, &m.bookings},
                                   {5, &m.opening},
                                   {6, &m.income},
                                   {7, &m.expense},
                                   {8, &m.closing}});
      }
    } else if (kind == "Summe" && f.size() == 6) {
      fine = numbers(f, {{1, &out.bookings},
                         {2, &out.opening},
                         {3, &out.income},
                         {4, &out.expense},
                         {5, &out.closing}});
      summed = true;
    } else if (kind == "Konto" && f.size() == 5) {
      ReportAccount& a = out.accounts.emplace_back();
      a.name = f[2];
      fine = numbers(f, {{1, &a.account}, {3, &a.income}, {4, &a.expense}});
    } else {
      fine = false;
    }
    if (!fine) return "Jahresbericht: Zeile " + std::to_string(line_number) + " nicht lesbar";
  }
  if (line_number == 0) return "Jahresbericht: leer";
  // Every line was readable, but a report also needs its year's sum and at least one month, given
  // or missing.
  if (!summed || out.months.empty()) return "Jahresbericht: unvollständig";
  return "";
}

}  // namespace tb
