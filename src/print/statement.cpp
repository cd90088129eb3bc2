#include "print/statement.h"

#include <cstdint>
#include <utility>

#include "files/picture.h"
#include "print/printer_output.h"

namespace tb {
namespace {

constexpr char kShiftOut = 14;  // double-width printing for the rest of the line (Epson)
constexpr char kFormFeed = 12;
constexpr char kEsc = 27;
constexpr int kMargin = 7;  // column of the rules, the title and the header lines
constexpr int kRuleLength = 73;

constexpr int kColDay = 11;
constexpr int kColIncome = 16;
constexpr int kColExpense = 27;
constexpr int kColBalance = 38;
constexpr int kColAccount = 49;
constexpr int kColTextRule = 58;
constexpr int kColText = 60;
constexpr int kColPage = 70;
constexpr int kColExpenseTotal = 32;
constexpr int kColClosing = 56;

Bytes left_trimmed(const Bytes& s) {
  size_t first = s.find_first_not_of(' ');
  return first == Bytes::npos ? Bytes() : s.substr(first);
}

Bytes trimmed(const Bytes& s) {
  const Bytes left = left_trimmed(s);
  return left.substr(0, left.find_last_not_of(' ') + 1);
}

void print_char(PrinterJob& job, char c) { print_text(job, std::string_view(&c, 1)); }

void print_escape(PrinterJob& job, const Bytes& command) {
  print_char(job, kEsc);
  print_text(job, command);
}

void print_rule(PrinterJob& job, char c) {
  move_to_column(job, kMargin);
  print_repeated(job, c, kRuleLength);
}

// The words of the title: the heading, the month's name and its year.
void print_title_words(PrinterJob& job, const MonthRecord& m, const char* heading,
                       const char* gap) {
  print_text(job, cp(heading));
  print_text(job, m.month_name);
  print_text(job, cp(gap));
  print_text(job, m.year);
}

void print_title(PrinterJob& job, const MonthRecord& m, PrinterType printer) {
  switch (printer) {
    case PrinterType::kEpsonIbm:
      move_to_column(job, kMargin);
      print_char(job, kShiftOut);
      print_title_words(job, m, "Kassenabrechnung  ", " ");
      break;
    case PrinterType::kDeskJet:
      move_to_column(job, kMargin);
      print_escape(job, cp("(s1Q"));
      print_escape(job, cp("(s5H"));
      print_title_words(job, m, "Kassenabrechnung  ", " ");
      print_escape(job, cp("(s10H"));
      end_line(job);
      break;
    case PrinterType::kOther:
      move_to_column(job, kMargin);
      print_title_words(job, m, "K a s s e n a b r e c h n u n g    ", "  ");
      break;
    default:
      break;
  }
}

// The rule before a column of the table (or of the totals line) at col.
void print_column_rule(PrinterJob& job, const RuleChars& r, int col) {
  move_to_column(job, col);
  print_char(job, r.vertical);
}

void print_page_head(PrinterJob& job, const MonthRecord& m, PrinterType printer, const RuleChars& r,
                     int page, bool first_page) {
  end_line(job);
  print_title(job, m, printer);

  print_rule(job, r.double_);
  end_line(job);

  move_to_column(job, kMargin);
  print_text(job, cp("Name: "));
  print_text(job, m.firm);
  move_to_column(job, kColPage);
  print_text(job, cp("Seite:"));
  print_text(job, numeric_form(page));
  end_line(job);

  if (first_page) {
    move_to_column(job, kMargin);
    print_text(job, cp("Anfangsbestand: "));
    print_text(job, left_trimmed(picture("######.##", m.opening_balance)));
    end_line(job);
  }

  print_rule(job, r.single);
  end_line(job);

  move_to_column(job, kMargin + 1);
  print_text(job, cp("Nr."));
  for (const char* title :
       {"Dat.", " Einnahmen", " Ausgaben ", " Bestand  ", " Konto  ", " Text"}) {
    print_char(job, r.vertical);
    print_text(job, cp(title));
  }
  end_line(job);

  // Left open: the first booking line ends it, or the closing rule of an
  // empty page moves below it.
  print_rule(job, r.single);
}

// The day after bookings[i] for the balance column: the next booking's, and
// 0 past the last one, where the record of the month always held 0.
int day_after(const MonthRecord& m, size_t i) {
  return i + 1 < m.bookings.size() ? m.bookings[i + 1].day : 0;
}

// bookings[i] on line k of its page, under its number. The balance column
// shows the cash at the end of each day: only where the next booking falls
// on a later day, which is never the case for the last booking (the day
// after it counts as 0).
void print_booking(PrinterJob& job, const MonthRecord& m, const RuleChars& r, size_t i, int k) {
  const Booking& b = m.bookings[i];
  end_line(job);
  print_text(job, picture("#########", booking_number(i)));

  print_column_rule(job, r, kColDay);
  print_text(job, picture("###", b.day));

  print_column_rule(job, r, kColIncome);
  if (b.amount > 0) print_text(job, picture("######.##", b.amount));

  print_column_rule(job, r, kColExpense);
  if (b.amount < 0) print_text(job, picture("######.##", -int64_t{b.amount}));

  print_column_rule(job, r, kColBalance);
  if (k < kBookingsPerPage && b.day < day_after(m, i))
    print_text(job, picture("######.##", b.balance));

  print_column_rule(job, r, kColAccount);
  if (b.account > 0) print_text(job, picture("#######", b.account));

  print_column_rule(job, r, kColTextRule);
  move_to_column(job, kColText);
  print_text(job, b.text);
  end_line(job);
}

void print_totals(PrinterJob& job, const MonthRecord& m, const RuleChars& r) {
  // Exact sums: a month of large bookings can pass what 32 bits hold, and its
  // totals then print in full behind "%" rather than as a wrong number. The
  // closing balance is the running balance of the last booking; the opening
  // balance when there is none.
  const struct {
    int col;
    const char* label;
    int64_t value;
  } totals[] = {{kMargin, " Einnahmen: ", income_total(m)},
                {kColExpenseTotal, " Ausgaben: ", expense_total(m)},
                {kColClosing, " Endbestand: ", closing_balance(m)}};
  for (const auto& t : totals) {
    print_column_rule(job, r, t.col);
    print_text(job, cp(t.label));
    print_text(job, left_trimmed(picture("#######.##", t.value)));
  }
  end_line(job);

  print_rule(job, r.double_);
  print_char(job, kFormFeed);
}

void print_reset(PrinterJob& job, PrinterType printer) {
  if (printer == PrinterType::kEpsonIbm || printer == PrinterType::kOther)
    print_escape(job, cp("@"));
  if (printer == PrinterType::kDeskJet) print_escape(job, cp("E"));
}

}  // namespace

RuleChars rule_chars(PrinterType printer) {
  if (printer == PrinterType::kOther) return {'I', '-', '='};
  return {static_cast<char>(179), static_cast<char>(196), static_cast<char>(205)};
}

Bytes cash_statement(const MonthRecord& m, PrinterType printer) {
  const RuleChars r = rule_chars(printer);
  PrinterJob job;
  size_t printed = 0;  // bookings printed so far
  int page = m.start_page;

  // A month without bookings still gets its one page.
  for (;;) {
    print_page_head(job, m, printer, r, page, printed == 0);
    for (int k = 1; k <= kBookingsPerPage && printed < m.bookings.size(); ++k) {
      print_booking(job, m, r, printed, k);
      ++printed;
    }
    print_rule(job, r.single);
    end_line(job);
    if (printed >= m.bookings.size()) break;
    print_char(job, kFormFeed);
    ++page;
  }

  print_totals(job, m, r);
  print_reset(job, printer);
  return std::move(job.bytes);
}

PrintJob statement_job(const MonthRecord& m, PrinterType printer, const Bytes& month_file_name) {
  PrintJob job;
  job.bytes = cash_statement(m, printer);
  job.name = to_utf8(month_file_name.substr(0, month_file_name.rfind('.')));
  Bytes title = cp("Kassenabrechnung");
  for (const Bytes& part : {trimmed(m.month_name), trimmed(m.year)})
    if (!part.empty()) title += " " + part;
  if (const Bytes firm = trimmed(m.firm); !firm.empty()) title += ", " + firm;
  job.title = to_utf8(title);
  return job;
}

}  // namespace tb
