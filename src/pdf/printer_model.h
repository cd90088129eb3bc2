#pragma once
// A small printer that reads the bytes of one printer job as the printers of
// the three printer types read them and tells where each character lands:
// pages of 66 lines at 6 lines per inch, 8 inches of line at 10 characters per
// inch. It understands CR, LF, form feed, character 14 (double width to the
// end of the line), the PCL pitch command ESC ( s # H and the resets ESC @ and
// ESC E; every other control byte and escape sequence prints nothing.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/cp437/cp437.h"

namespace tb {

// Horizontal positions in 1/720 inch (a tenth of a point): 72 a character at
// 10 characters per inch.
constexpr int kUnitsPerInch = 720;
constexpr int kPicaAdvance = kUnitsPerInch / 10;
constexpr int kLineLength = 8 * kUnitsPerInch;  // 80 characters at 10 per inch
constexpr int kLinesPerPage = 66;               // 11 inches at 6 lines per inch

// Characters printed one after the other on one line, each advance wide.
struct PrintedRun {
  int line = 0;     // 0 to kLinesPerPage - 1
  int x = 0;        // left edge of the first character, from the left edge of column 1
  int advance = 0;  // kPicaAdvance, or twice that in double width or at 5 per inch
  Bytes text;       // code page 437 characters; blanks only between others
  bool operator==(const PrintedRun&) const = default;
};

struct PrintedPage {
  std::vector<PrintedRun> runs;
};

// A statement of 999 bookings has 36 pages; a job of more pages than this is
// no printout of the program and is not read further.
constexpr size_t kMaxPages = 10000;
// What a page holds: a character printed again where the same character of
// the same width stands (overprinting, as printers allow) is kept once, as
// it prints the same; a page full at 100 characters to the inch has 38,016,
// and one with a different character over each of those 76,032. A job with
// more different characters on one page is no printout and is not read
// further, so that the memory a page takes has a bound whatever the job.
constexpr size_t kMaxCharactersPerPage = 100000;

struct PrintedJob {
  std::vector<PrintedPage> pages;
  bool complete = true;        // false: a limit stopped the reading
  bool page_too_full = false;  // the limit: a page of more than kMaxCharactersPerPage
};

// The pages of a job: one per form feed and one at the end, without the empty
// pages after the last character (so the final form feed and a reset add
// none); a job that prints nothing gives one empty page. Lines past the foot
// of a page go on to the next one, characters past the end of the line on to
// the next line, as the printer moves the paper itself. Each page goes to
// take as soon as the job has left it, in order, so that one page is held at
// a time; the pages handed over before a limit stopped the job stay handed
// over.
using PageSink = std::function<void(PrintedPage&&)>;
PrintedJob printed_pages(std::string_view job, const PageSink& take);
// The same with every page kept in the result.
PrintedJob printed_pages(std::string_view job);

}  // namespace tb
