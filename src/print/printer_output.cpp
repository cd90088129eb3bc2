/*
 * Appends output to job.bytes and keeps job.column in step, from which move_to_column works out
 * its padding.
 */
#include "print/printer_output.h"

namespace tb {

void print_text(PrinterJob& job, std::string_view text) {
  for (char c : text) {
    job.bytes += c;
    // Without the cast, codes from 128 up could be negative and go uncounted.
    if (static_cast<uint8_t>(c) >= 32) ++job.column;
  }
}

void print_repeated(PrinterJob& job, char c, int count) {
  for (int i = 0; i < count; ++i) print_text(job, std::string_view(&c, 1));
}

void move_to_column(PrinterJob& job, int n) {
  if (job.column > n) end_line(job);
  // From column 20 to 7: a new line, then 6 blanks.
  if (job.column < n) {
    job.bytes.append(static_cast<size_t>(n - job.column), ' ');
    job.column = n;
  }
}

void end_line(PrinterJob& job) {
  job.bytes += "\r\n";
  job.column = 1;
}

}  // namespace tb
