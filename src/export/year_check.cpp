/*
 * Checks months in calendar order and builds a German report together with the same results as
 * data. check_year walks the months once, keeping the last month that has a place in the calendar
 * and a copy of it advanced by the carry-over; each month is compared with that copy, then with
 * its own rules, its closing, the findings passed in and its cash by date. The order of these
 * steps fixes both the order of the report lines and which faults appear in the month's own line.
 */
#include "export/year_check.h"

#include <cstdio>
#include <memory>

#include "export/calendar.h"
#include "files/picture.h"
#include "platform/cp437/utf8.h"

namespace tb {
namespace {

// Pads on the right to width characters; longer text stays whole. "März 2026" has 9 characters in
// 10 bytes and gets 5 spaces for a width of 14.
std::string pad(std::string text, size_t width) {
  // By characters: the texts are UTF-8 and may hold umlauts.
  const size_t chars = utf8_length(text);
  if (chars < width) text.append(width - chars, ' ');
  return text;
}

// Right-aligned in width characters (the texts here are digits and signs).
std::string right(const std::string& text, size_t width) {
  return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
}

std::string pages(const MonthRecord& m) {
  const int first = m.start_page;
  const int last = page_shown(m);
  return "Seite " + std::to_string(first) + (last != first ? "-" + std::to_string(last) : "");
}

// The first column is 14 characters and a space, which is why kUnder is 15 wide; change them
// together.
std::string month_line(const LoadedMonth& lm) {
  const MonthRecord& m = lm.month;
  return pad(month_and_year(m), 14) + " " + pad(to_utf8(lm.file), 12) + " " +
         right(std::to_string(m.bookings.size()), 3) + " " +
         pad(m.bookings.size() == 1 ? "Buchung" : "Buchungen", 9) + "  Anfang " +
         right(decimal_comma(m.opening_balance), 10) + "  Ende " +
         right(decimal_comma(closing_balance(m)), 10) + "  " + pad(pages(m), 12);
}

// What the month itself breaks of the month record's rules.
void own_faults(const MonthRecord& m, std::vector<std::string>& faults) {
  for (const std::string& problem : date_problems(m)) faults.push_back(problem);
  if (m.start_page < 1)
    faults.push_back("erste Seite " + std::to_string(m.start_page) + " ist kleiner als 1");
  if (!balance_in_range(m.opening_balance))
    faults.push_back("Anfangsbestand " + decimal_comma(m.opening_balance) +
                     " liegt nicht zwischen 0,00 und 999999,99");
  // This loop and the next each stop at their first hit, so a month names at most one booking
  // whose balance doesn't follow and one whose balance is out of range.
  for (size_t i = 0; i < m.bookings.size(); ++i) {
    const int64_t following = balance_following(m, i);
    if (m.bookings[i].balance != following) {
      faults.push_back("Bestand nach Buchung " + std::to_string(booking_number(i)) + " ist " +
                       decimal_comma(m.bookings[i].balance) + ", aus den Beträgen folgt " +
                       decimal_comma(following));
      break;
    }
  }
  for (size_t i = 0; i < m.bookings.size(); ++i)
    if (!balance_in_range(m.bookings[i].balance)) {
      faults.push_back("Bestand nach Buchung " + std::to_string(booking_number(i)) + " (" +
                       decimal_comma(m.bookings[i].balance) +
                       ") liegt nicht zwischen 0,00 und 999999,99");
      break;
    }
}

// What the month breaks of following `before` as the carry-over makes the
// month after it (the same calendar month, which both should be).
void carry_over_faults(const LoadedMonth& before, const MonthRecord& next, const MonthRecord& m,
                       std::vector<std::string>& faults) {
  const std::string previous = month_and_year(before.month);
  // The opening balance must stay the first test here, because check_year takes the first fault
  // for its chain break.
  if (m.opening_balance != next.opening_balance)
    faults.push_back("Anfangsbestand " + decimal_comma(m.opening_balance) +
                     " ist nicht der Endbestand " + decimal_comma(next.opening_balance) + " von " +
                     previous);
  if (m.start_page != next.start_page)
    faults.push_back("erste Seite " + std::to_string(m.start_page) + ", nach " + previous +
                     " folgt Seite " + std::to_string(next.start_page));
}

// The line under a closed month's line, and what its closing breaks.
// Lines under a month's line begin below its file's name.
const std::string kUnder(15, ' ');

// Needs lm.closing to be set. Adds at most one fault, at the end of faults, and check_year relies
// on both.
std::string closing_line(const LoadedMonth& lm, std::vector<std::string>& faults) {
  std::string line = kUnder + closed_on(*lm.closing);
  if (lm.changed_since_closing) {
    line += ", danach verändert";
    faults.push_back("nach der Festschreibung verändert");
  }
  return line + "\n";
}

std::string joined(const std::vector<std::string>& faults) {
  if (faults.empty()) return "ok";
  std::string out;
  for (const std::string& f : faults) out += (out.empty() ? "" : "; ") + f;
  return out;
}

}  // namespace

std::string closed_on(const MonthClosing& c) {
  const Moment& t = c.time;
  char when[32];
  std::snprintf(when, sizeof when, "%02d.%02d.%04d %02d:%02d", t.date.day, t.date.month,
                t.date.year, t.time.hour, t.time.minute);
  return std::string("festgeschrieben am ") + when;
}

// Sums the amounts per day, then adds the days up from the opening balance. With 10,00 at the
// start, -20,00 on the 2nd and +15,00 on the 3rd, the 2nd is reported with -10,00 although the
// month ends at 5,00. A month without a calendar month gives "".
std::string shortfall_by_date(const MonthRecord& m) {
  MonthKey key;
  if (!month_key(m, key)) return "";
  const int days = days_in_month(key);
  // Indexed by the day itself, so element 0 stays unused. Bookings with a day outside the month
  // are left out of the sum here; own_faults takes in the date problems.
  std::vector<int64_t> by_day(static_cast<size_t>(days) + 1, 0);
  for (const Booking& b : m.bookings)
    if (b.day >= 1 && b.day <= days) by_day[static_cast<size_t>(b.day)] += b.amount;
  int64_t cash = m.opening_balance;
  for (int day = 1; day <= days; ++day) {
    cash += by_day[static_cast<size_t>(day)];
    if (cash < 0) {
      return "Kassenfehlbetrag am " + date_text(key.year, key.month, day) + ": " +
             decimal_comma(cash) + " nach Buchungsdatum";
    }
  }
  return "";
}

YearCheck check_year(const std::vector<LoadedMonth>& months,
                     const std::vector<MonthFindings>& under) {
  YearCheck check;
  // Sized up front because the loop runs in calendar order while each verdict goes to the month's
  // index in the order given.
  check.months.resize(months.size());
  const LoadedMonth* before = nullptr;
  MonthKey before_key;
  auto next = std::make_unique<MonthRecord>();  // the carry-over of `before`
  for (size_t index : calendar_order(months)) {
    const LoadedMonth& lm = months[index];
    const MonthRecord& m = lm.month;
    std::vector<std::string> faults;
    MonthKey key;
    const bool placed = month_key(m, key);
    // The duplicate still becomes `before` at the end of its turn, so the month after it is
    // compared with the later of the two.
    if (placed && before && key == before_key) {
      faults.push_back("Monat doppelt, auch in " + before->name);
    } else if (placed && before) {
      MonthKey next_key;
      bool gap = false;
      // Steps the carried copy forward until it reaches this month: with May before and August
      // now, it reports June and July and stops. The condition also fills next_key when there is
      // no gap, and the test after the loop needs that.
      while (month_key(*next, next_key) && next_key < key) {
        const std::string line = pad(month_and_year(*next), 14) + " fehlt";
        check.report += line + "\n";
        check.findings.push_back(line);
        check.missing.push_back(month_and_year(*next));
        check.chain_breaks.push_back(month_and_year(*next) + " fehlt");
        check.lines.push_back(
            {month_and_year(*next), "", true, 0, 0, 0, 0, 0, "fehlt", next_key.month});
        check.all_hold = false;
        gap = true;
        advance_to_next_month(*next);
      }
      // After a gap there is nothing this month must follow from.
      if (!gap && next_key == key) {
        // faults is still empty at this point, which makes faults.front() below the opening
        // balance fault; own_faults must therefore run later. A wrong first page alone is a fault
        // but no chain break.
        carry_over_faults(*before, *next, m, faults);
        // The opening balance comes first among them.
        if (m.opening_balance != next->opening_balance)
          check.chain_breaks.push_back(month_and_year(m) + ": " + faults.front());
      }
    }
    own_faults(m, faults);
    // Built before closing_line adds to faults, so this line ends with the month's faults up to
    // here, while the verdict stored in check.lines includes a change after the closing.
    const std::string line = month_line(lm) + " " + joined(faults);
    check.report += line + "\n";
    // Remembers the count so that a fault added by closing_line can be told apart below.
    const size_t own = faults.size();
    if (lm.closing) check.report += closing_line(lm, faults);
    check.lines.push_back({month_and_year(m), to_utf8(lm.file), false, m.bookings.size(),
                           m.opening_balance, income_total(m), expense_total(m), closing_balance(m),
                           joined(faults), placed ? key.month : 0});
    if (!faults.empty()) {
      check.all_hold = false;
      check.findings.push_back(line);
      // A change after the closing is said on the line below the month's.
      if (faults.size() > own) check.findings.push_back(month_and_year(m) + ": " + faults.back());
    }
    // Then the month's history and its cash by date, each line under the month's.
    const MonthFindings* found = index < under.size() ? &under[index] : nullptr;
    std::vector<std::string> more;
    // Faults from the history and the cash by date are gathered apart from faults, since the
    // month's line is already written; they reach findings with the month's name in front.
    if (found) {
      for (const std::string& l : found->lines) check.report += kUnder + l + "\n";
      more = found->faults;
    }
    if (const std::string short_by_date = shortfall_by_date(m); !short_by_date.empty()) {
      check.report += kUnder + short_by_date + "\n";
      more.push_back(short_by_date);
    }
    if (found)
      for (const std::string& l : found->notes) check.report += kUnder + l + "\n";
    for (const std::string& f : more) check.findings.push_back(month_and_year(m) + ": " + f);
    std::vector<std::string> all_faults = faults;
    all_faults.insert(all_faults.end(), more.begin(), more.end());
    if (!all_faults.empty()) check.all_hold = false;
    // The verdict joins both groups of faults, unlike the month's line in the report.
    check.months[index] = {all_faults.empty(), all_faults.empty() ? "" : joined(all_faults)};
    // A month without a place in the calendar leaves `before` and the carried copy alone, so the
    // next placed month is still compared with the last placed one.
    if (placed) {
      before = &lm;
      before_key = key;
      *next = m;
      advance_to_next_month(*next);
    }
  }
  return check;
}

}  // namespace tb
