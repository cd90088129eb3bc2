/*
 * Builds the printer job by taking the finished statement bytes as they are and composing its name
 * and title from the file name and the month's header texts.
 */
#include "print/statement_job.h"

#include "print/statement.h"

namespace tb {
namespace {

Bytes trimmed(const Bytes& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == Bytes::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

PrintJob statement_job(const MonthRecord& m, int printer_type, const Bytes& month_file_name) {
  PrintJob job;
  job.bytes = cash_statement(m, printer_type);
  // Without a dot rfind gives npos, so the whole name is kept.
  job.name = to_utf8(month_file_name.substr(0, month_file_name.rfind('.')));
  Bytes title = cp("Kassenabrechnung");
  for (const Bytes& part : {trimmed(m.month_name), trimmed(m.year)})
    if (!part.empty()) title += " " + part;
  if (const Bytes firm = trimmed(m.firm); !firm.empty()) title += ", " + firm;
  job.title = to_utf8(title);
  return job;
}

}  // namespace tb
