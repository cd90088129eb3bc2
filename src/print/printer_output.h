#pragma once
// Output primitives of the printout. A job is assembled in memory and handed
// to the printer whole; the column of the print position is kept as the
// printer counts it, so the page layout can move to fixed columns.
#include <cstdint>
#include <string_view>

#include "platform/cp437/cp437.h"

namespace tb {

struct PrinterJob {
  Bytes bytes;
  int column = 1;  // column (from 1) where the next printed character lands
};

// Sends the bytes as they stand; control characters (codes below 32) do not
// advance the print position.
void print_text(PrinterJob& job, std::string_view text);
void print_repeated(PrinterJob& job, char c, int count);
// Pads with blanks so that the next character lands in column n; a position
// already beyond n ends the line first.
void move_to_column(PrinterJob& job, int n);
// Carriage return and line feed.
void end_line(PrinterJob& job);

}  // namespace tb
