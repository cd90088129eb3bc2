#include "pdf/printer_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_set>

namespace tb {
namespace {

constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kFormFeed = 12;
constexpr uint8_t kDoubleWidth = 14;     // SO: double width to the end of the line
constexpr uint8_t kDoubleWidthOff = 20;  // DC4: the Epson way to end it early
constexpr uint8_t kEscape = 27;
constexpr uint8_t kDelete = 127;
constexpr uint8_t kNoBreakSpace = 255;  // a blank in code page 437
// Longer numbers than this in a PCL sequence are no numbers a printer takes.
constexpr size_t kMaxValueLength = 32;

class Printer {
 public:
  Printer(PrintedJob& out, const PageSink& take) : out_(out), take_(take) {}

  void character(uint8_t c) {
    if (advance() + x_ > kLineLength) line_feed();  // the head is at the end of the line
    const int width = advance();
    if (c == kNoBreakSpace) c = ' ';
    put(c, width);
    x_ += width;
  }
  void carriage_return() {
    x_ = 0;
    double_width_ = false;
  }
  void line_feed() {
    carriage_return();  // as on the Epson: a line feed also returns the head
    if (++line_ == kLinesPerPage) next_page();
  }
  void form_feed() {
    carriage_return();
    next_page();
  }
  void double_width(bool on) { double_width_ = on; }
  void reset() {
    pitch_advance_ = kPicaAdvance;
    double_width_ = false;
  }
  void set_pitch(double per_inch) {
    if (per_inch >= 1 && per_inch <= 100)
      pitch_advance_ = static_cast<int>(std::lround(kUnitsPerInch / per_inch));
  }
  bool stopped() const { return !out_.complete; }

  void finish() {
    if (!stopped() && has_page_) hand_over();
    if (!stopped() && handed_ == 0) take_(PrintedPage{});
  }

 private:
  int advance() const { return double_width_ ? 2 * pitch_advance_ : pitch_advance_; }

  void next_page() {
    line_ = 0;
    if (page_ < kMaxPages) ++page_;
  }

  // The page being printed on, done: its runs without the blanks they end
  // with, to the taker.
  void hand_over() {
    for (PrintedRun& run : page_held_.runs) run.text.erase(run.text.find_last_not_of(' ') + 1);
    take_(std::move(page_held_));
    page_held_ = PrintedPage{};
    printed_.clear();
    has_page_ = false;
    ++handed_;
  }

  // A blank goes into the run it continues, so a line copied from the PDF has
  // its blanks; it starts none. Pages come into being with their first
  // character, so the empty pages a job ends with never do; those before it
  // are handed over empty.
  void put(uint8_t c, int width) {
    if (c == ' ' && !continues(width)) return;
    if (page_ >= kMaxPages) {
      out_.complete = false;
      return;
    }
    if (has_page_ && held_index_ != page_) hand_over();
    while (handed_ < page_) {
      take_(PrintedPage{});
      ++handed_;
    }
    has_page_ = true;
    held_index_ = page_;
    if (c != ' ' && !printed_.insert(glyph_key(c, width)).second) return;  // prints the same
    if (printed_.size() > kMaxCharactersPerPage) {
      out_.complete = false;
      out_.page_too_full = true;
      return;
    }
    std::vector<PrintedRun>& runs = page_held_.runs;
    if (continues(width))
      runs.back().text += static_cast<char>(c);
    else
      runs.push_back({line_, x_, width, Bytes(1, static_cast<char>(c))});
  }

  // A character of this width here, as one number: line (7 bits), place on
  // the line (13), width (11), character (8).
  uint64_t glyph_key(uint8_t c, int width) const {
    return (static_cast<uint64_t>(line_) << 32) | (static_cast<uint64_t>(x_) << 19) |
           (static_cast<uint64_t>(width) << 8) | c;
  }

  // Whether a character of this width here continues the last run.
  bool continues(int width) const {
    if (!has_page_ || held_index_ != page_ || page_held_.runs.empty()) return false;
    const PrintedRun& last = page_held_.runs.back();
    const int end = last.x + static_cast<int>(last.text.size()) * last.advance;
    return last.line == line_ && last.advance == width && end == x_;
  }

  PrintedJob& out_;
  const PageSink& take_;
  PrintedPage page_held_;
  bool has_page_ = false;
  size_t held_index_ = 0;
  size_t handed_ = 0;                     // pages handed over so far
  std::unordered_set<uint64_t> printed_;  // the characters on the page held
  size_t page_ = 0;
  int line_ = 0;
  int x_ = 0;
  int pitch_advance_ = kPicaAdvance;
  bool double_width_ = false;
};

bool in(uint8_t c, char first, char last) { return c >= first && c <= last; }

bool value_char(uint8_t c) { return in(c, '0', '9') || c == '+' || c == '-' || c == '.'; }

// A PCL sequence "ESC ( s 5 H": the parameterised character at job[at], an
// optional group character, then value and parameter pairs; a small letter
// continues the sequence, a capital ends it, "W" carries that many bytes of
// data. Returns where the sequence ends; a byte that cannot stand in it ends
// it before that byte.
size_t pcl_sequence(std::string_view job, size_t at, Printer& printer) {
  const uint8_t kind = job[at];
  size_t i = at + 1;
  uint8_t group = 0;
  if (i < job.size() && in(job[i], '`', '~')) group = job[i++];
  for (;;) {
    const size_t start = i;
    while (i < job.size() && i - start < kMaxValueLength && value_char(job[i])) ++i;
    if (i >= job.size()) return job.size();
    const double value = std::strtod(std::string(job.substr(start, i - start)).c_str(), nullptr);
    const uint8_t c = job[i];
    const bool last = in(c, '@', '^');
    if (!last && !in(c, '`', '~')) return i;
    ++i;
    const uint8_t command = last ? c : static_cast<uint8_t>(c - 32);
    if (command == 'W') {
      const double remaining = static_cast<double>(job.size() - i);
      i += static_cast<size_t>(std::clamp(value, 0.0, remaining));
    } else if (kind == '(' && group == 's' && command == 'H') {
      printer.set_pitch(value);
    }
    if (last) return i;
  }
}

// An escape sequence at job[at]; returns where it ends.
size_t escape_sequence(std::string_view job, size_t at, Printer& printer) {
  if (at + 1 >= job.size()) return job.size();
  const uint8_t c = job[at + 1];
  if (in(c, '!', '/')) return pcl_sequence(job, at + 1, printer);
  if (in(c, '0', '~')) {
    if (c == '@' || c == 'E') printer.reset();  // Epson and PCL reset
    return at + 2;
  }
  return at + 1;  // a lone escape character: what follows is read by itself
}

}  // namespace

PrintedJob printed_pages(std::string_view job) {
  PrintedJob out;
  const PrintedJob end =
      printed_pages(job, [&](PrintedPage&& page) { out.pages.push_back(std::move(page)); });
  out.complete = end.complete;
  out.page_too_full = end.page_too_full;
  return out;
}

PrintedJob printed_pages(std::string_view job, const PageSink& take) {
  PrintedJob out;
  Printer printer(out, take);
  size_t i = 0;
  while (i < job.size() && !printer.stopped()) {
    const uint8_t c = job[i];
    if (c == kEscape) {
      i = escape_sequence(job, i, printer);
      continue;
    }
    ++i;
    switch (c) {
      case kCarriageReturn:
        printer.carriage_return();
        break;
      case kLineFeed:
        printer.line_feed();
        break;
      case kFormFeed:
        printer.form_feed();
        break;
      case kDoubleWidth:
        printer.double_width(true);
        break;
      case kDoubleWidthOff:
        printer.double_width(false);
        break;
      default:
        if (c >= 32 && c != kDelete) printer.character(c);
    }
  }
  printer.finish();
  return out;
}

}  // namespace tb
