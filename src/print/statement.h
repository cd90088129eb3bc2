#pragma once
// The cash statement ("Kassenabrechnung") of one month as the bytes of one
// printer job: pages of 28 bookings with daily balances, the month's totals,
// and the control sequences of the printer type; and as the job the printer
// destination gets.
#include "files/month.h"
#include "files/settings.h"
#include "platform/cp437/cp437.h"
#include "platform/printer/printer.h"

namespace tb {

struct RuleChars {
  char vertical;
  char single;   // thin horizontal rules
  char double_;  // thick horizontal rules
};

// "I", "-", "=" for other printers; the box-drawing characters otherwise.
RuleChars rule_chars(PrinterType printer);

// The control sequences are those of the printer: Epson/IBM, HP DeskJet (PCL)
// or none for other printers; a printer type of no known number gets no
// title and no reset.
Bytes cash_statement(const MonthRecord& m, PrinterType printer);

// The statement's bytes for the printer type, named after its month file
// ("MAI26.TRM" gives "MAI26"), titled with the month, the year and the firm.
PrintJob statement_job(const MonthRecord& m, PrinterType printer, const Bytes& month_file_name);

}  // namespace tb
