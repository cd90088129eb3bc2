/*
 * Runs short sequences of printer calls, each on a fresh PrinterJob, and compares the bytes and
 * the column reached with a table. The column is where the next character goes, counted from 1, so
 * after "abc" it is 4.
 */
#include "print/printer_output.h"

#include <gtest/gtest.h>

#include <functional>

namespace tb {
namespace {

TEST(PrinterOutput, PrimitivesTable) {
  struct Case {
    const char* name;
    std::function<void(PrinterJob&)> run;
    Bytes bytes;
    int column;
  } cases[] = {
      {"move pads so the next character lands in column n",
       [](PrinterJob& j) { move_to_column(j, 7); }, "      ", 7},
      {"move to the column already reached adds nothing",
       [](PrinterJob& j) {
         print_text(j, "abc");
         move_to_column(j, 4);
       },
       "abc", 4},
      {"move behind the position ends the line first",
       [](PrinterJob& j) {
         // Four characters leave the column at 5, so 4 lies behind it: the line is ended and three
         // spaces lead to column 4 of the next one.
         print_text(j, "abcd");
         move_to_column(j, 4);
       },
       "abcd\r\n   ", 4},
      {"move to column 1 past the start of a line gives an empty pad",
       [](PrinterJob& j) {
         print_text(j, "x");
         move_to_column(j, 1);
       },
       "x\r\n", 1},
      {"control characters do not advance",
       [](PrinterJob& j) {
         // The literal is split after \x0e because a and b would be read as further hex digits.
         // Only the bytes 0x0e and 0x1b go uncounted: a, b and the four characters (s1Q bring the
         // column to 7, so one space leads to 8.
         print_text(j,
                    "\x0e"
                    "ab\x1b(s1Q");
         move_to_column(j, 8);
       },
       "\x0e"
       "ab\x1b(s1Q ",
       8},
      {"a form feed keeps the position",
       [](PrinterJob& j) {
         print_text(j, "ab\x0c");
         move_to_column(j, 3);
       },
       "ab\x0c", 3},
      {"end of line is CR LF and starts at column 1",
       [](PrinterJob& j) {
         print_text(j, "ab");
         end_line(j);
         move_to_column(j, 3);
       },
       "ab\r\n  ", 3},
      {"code page 437 bytes advance like letters",
       [](PrinterJob& j) {
         print_repeated(j, '\xcd', 3);
         move_to_column(j, 5);
       },
       "\xcd\xcd\xcd ", 5},
      {"long lines are never broken",
       [](PrinterJob& j) {
         print_repeated(j, '-', 300);
         move_to_column(j, 302);
       },
       Bytes(300, '-') + " ", 302},
  };
  for (const Case& c : cases) {
    PrinterJob job;
    c.run(job);
    EXPECT_EQ(job.bytes, c.bytes) << c.name;
    EXPECT_EQ(job.column, c.column) << c.name;
  }
}

}  // namespace
}  // namespace tb
