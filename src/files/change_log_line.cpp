/*
 * Writes change log entries as single lines of German text and reads such lines back into the same
 * structures. The writers join small text pieces, and the parsers walk the line with one Reader in
 * exactly that order, so both sides must change together. A mismatch marks the Reader as failed
 * for good, which lets a parser run on through its remaining steps and ask once at the end. The
 * caller's output is assigned only after the whole line has matched.
 */
#include "files/change_log_line.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "files/picture.h"
#include "platform/cp437/utf8.h"

namespace tb {
namespace {

// Written and compared literally: with a changed word, lines already in a log no longer parse. The
// two for closings carry their own blanks and punctuation.
const char kAdded[] = "hinzugefügt";
const char kCreated[] = "angelegt";
const char kChanged[] = "geändert";
const char kDeleted[] = "gelöscht";
const char kClosed[] = " festgeschrieben; Datei ";
const char kClosedDigest[] = ", SHA-256 ";

// A quote inside is doubled, so a"b becomes "a""b" and a single quote can only be the end. Nothing
// else is escaped: a line break in the text would go out as it is.
std::string quoted_utf8(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string quoted(const Bytes& text) { return quoted_utf8(to_utf8(text)); }

// A positive amount gets a plus, zero gets no sign. Reader::money takes amounts with or without
// one.
std::string signed_money(int32_t cents) { return (cents > 0 ? "+" : "") + decimal_comma(cents); }

std::string booking_values(const BookingValues& b) {
  return "Tag " + std::to_string(b.day) + ", Betrag " + signed_money(b.amount) + ", Konto " +
         std::to_string(b.account) + ", Text " + quoted(b.text);
}

std::string header_values(const HeaderValues& h) {
  return "Firma " + quoted(h.firm) + ", Seite " + std::to_string(h.start_page) + ", Monat " +
         quoted(h.month_name) + ", Jahr " + quoted(h.year) + ", Anfangsbestand " +
         decimal_comma(h.opening);
}

// A host name as it is, quoted: a quote doubled, a backslash and every
// control character written as \\ and \xHH, so that no name breaks a line.
std::string quoted_host(const std::string& name) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "\"";
  // Unsigned, so that the bytes of a UTF-8 sequence, 0x80 and up, do not compare as negative and
  // fall under the control characters. A line feed comes out as \x0a: 10 >> 4 is 0, 10 & 15 is 10,
  // the digit a.
  for (unsigned char c : name) {
    if (c == '"') {
      out += "\"\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Without a host name there is no quoted part at all; parse_change_entry tells the two forms apart
// by the opening quote.
std::string file_names(const Bytes& file, const std::string& host) {
  return to_utf8(file) + (host.empty() ? "" : " " + quoted_host(host));
}

const char* action_text(const ChangeEntry& e) {
  switch (e.change) {
    case Change::kAdded:
      return e.header ? kCreated : kAdded;
    case Change::kChanged:
      return kChanged;
    case Change::kDeleted:
      return kDeleted;
  }
  return kChanged;
}

// These two decide which of the "alt" and "neu" parts a line has, for writing and for parsing
// alike.
bool has_old(Change c) { return c != Change::kAdded; }
bool has_new(Change c) { return c != Change::kDeleted; }

// Takes a line apart from left to right; every step fails once one has.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// rest_ is the part of the line not read yet, a view into the caller's text, which must outlive
// the Reader. Once ok_ is false nothing sets it back, and values read from then on are zero or
// empty or otherwise meaningless, so they count only if done() holds at the end.
class Reader {
 public:
  explicit Reader(std::string_view line) : rest_(line) {}
  bool ok() const { return ok_; }
  bool done() const { return ok_ && rest_.empty(); }

  bool next_is(std::string_view literal) const { return ok_ && rest_.starts_with(literal); }
  void expect(std::string_view literal) {
    if (!next_is(literal)) ok_ = false;
    if (ok_) rest_.remove_prefix(literal.size());
  }
  // Unlike expect, a mismatch here is no failure: the line stays as it was and another alternative
  // can be tried.
  bool take_if(std::string_view literal) {
    if (!next_is(literal)) return false;
    rest_.remove_prefix(literal.size());
    return true;
  }

  // Digits, exactly `width` of them when width > 0; with an optional sign
  // when sign is set.
  int64_t number(int width = 0, bool sign = false) {
    bool negative = false;
    if (ok_ && sign && !rest_.empty() && (rest_[0] == '-' || rest_[0] == '+'))
      negative = take_char() == '-';
    // Twelve digits at the most, more than any value of the log has.
    const size_t most = static_cast<size_t>(width > 0 ? std::min(width, 12) : 12);
    // Digits beyond the limit stay in the line: with width 2, "123" gives 12 and the 3 makes the
    // next expect fail.
    const LeadingDigits d = ok_ ? leading_digits(rest_, most) : LeadingDigits{};
    rest_.remove_prefix(d.count);
    if (d.count == 0 || (width > 0 && d.count != static_cast<size_t>(width))) ok_ = false;
    return negative ? -d.value : d.value;
  }

  template <typename Int>
  Int whole(bool sign = true) {
    const int64_t v = number(0, sign);
    // Checked in 64 bits before the cast: 40000 read as int16_t fails and gives 0 instead of
    // wrapping round.
    if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) ok_ = false;
    return ok_ ? static_cast<Int>(v) : 0;
  }

  int32_t money() {
    // The sign is noted before number() consumes it, because units alone can lose it: "-0,50" has
    // units 0 and must give -50. For "-12,34" units is -12, and -1200 - 34 gives -1234.
    const bool negative = next_is("-");
    const int64_t units = number(0, true);
    expect(",");
    const int64_t cents = number(2);
    const int64_t v = negative ? units * 100 - cents : units * 100 + cents;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
      ok_ = false;
    return ok_ ? static_cast<int32_t>(v) : 0;
  }

  Bytes quoted_text() {
    Bytes text;
    // Fails also for valid UTF-8 that from_utf8 cannot turn into the program's own character set.
    if (!from_utf8(quoted_utf8(), text)) ok_ = false;
    return text;
  }

  // A quoted text kept as the UTF-8 it is written in.
  std::string quoted_utf8() {
    expect("\"");
    std::string utf8;
    for (;;) {
      // The line ended before the closing quote.
      if (!ok_ || rest_.empty()) {
        ok_ = false;
        return "";
      }
      char c = take_char();
      if (c == '"') {
        // A second quote right behind the first stands for one quote in the text; a lone one ends
        // it.
        if (!take_if("\"")) break;
      }
      utf8 += c;
    }
    return utf8;
  }

  // A SHA-256 in 64 small hexadecimal digits.
  Sha256Digest digest() {
    Sha256Digest d{};
    // A line that is too short yields a shorter substr, which digest_of_hex has to refuse; only
    // after its success are the 64 characters known to be there to remove.
    if (!ok_ || !digest_of_hex(rest_.substr(0, 2 * d.size()), d)) {
      ok_ = false;
      return Sha256Digest{};
    }
    rest_.remove_prefix(2 * d.size());
    return d;
  }

  // A name written by quoted_host.
  std::string host_name() {
    expect("\"");
    std::string name;
    while (ok_) {
      if (rest_.empty()) {
        ok_ = false;
        break;
      }
      const char c = take_char();
      if (c == '"') {
        if (!take_if("\"")) break;
        name += c;
      } else if (c == '\\') {
        if (take_if("\\")) {
          name += c;
        } else if (take_if("x") && rest_.size() >= 2 && hex_value(rest_[0]) >= 0 &&
                   hex_value(rest_[1]) >= 0) {
          name += static_cast<char>(hex_value(rest_[0]) * 16 + hex_value(rest_[1]));
          rest_.remove_prefix(2);
        } else {
          ok_ = false;
        }
      } else {
        name += c;
      }
    }
    return ok_ ? name : "";
  }

  // count small hexadecimal digits.
  std::string digits(size_t count) {
    // The length is tested before the digits, so a short rest never passes as a complete value.
    if (!ok_ || rest_.size() < count || !small_hex(rest_.substr(0, count))) ok_ = false;
    if (!ok_) return "";
    std::string out(rest_.substr(0, count));
    rest_.remove_prefix(count);
    return out;
  }

  // Up to the next blank (at least one character).
  Bytes word() {
    size_t end = rest_.find(' ');
    // A word must be followed by a blank, so one that runs to the end of the line fails. The blank
    // itself stays for the caller's expect.
    if (end == 0 || end == std::string_view::npos) ok_ = false;
    if (!ok_) return "";
    const std::string_view text = rest_.substr(0, end);
    Bytes w;
    // Only a name written as it reads: no character the line would show as
    // another (a NUL as a blank, which would end the name). Printable ASCII
    // is the same in the code page, as nearly every name is.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 127; }))
      w.assign(text);
    else if (!from_utf8(text, w) || to_utf8(w) != text)
      ok_ = false;
    rest_.remove_prefix(end);
    return w;
  }

 private:
  // Callers must have made sure that rest_ is not empty.
  char take_char() {
    char c = rest_[0];
    rest_.remove_prefix(1);
    return c;
  }
  std::string_view rest_;
  bool ok_ = true;
};

BookingValues read_booking_values(Reader& r) {
  BookingValues b;
  r.expect("Tag ");
  b.day = r.whole<int16_t>();
  r.expect(", Betrag ");
  b.amount = r.money();
  r.expect(", Konto ");
  b.account = r.whole<int32_t>();
  r.expect(", Text ");
  b.text = r.quoted_text();
  return b;
}

HeaderValues read_header_values(Reader& r) {
  HeaderValues h;
  r.expect("Firma ");
  h.firm = r.quoted_text();
  r.expect(", Seite ");
  h.start_page = r.whole<int16_t>();
  r.expect(", Monat ");
  h.month_name = r.quoted_text();
  r.expect(", Jahr ");
  h.year = r.quoted_text();
  r.expect(", Anfangsbestand ");
  h.opening = r.money();
  return h;
}

// The fixed widths match the zero padding of time_text, so "9:05:00" for the hour is refused where
// "09:05:00" is read.
Moment read_time(Reader& r) {
  Moment t{};
  t.date.year = static_cast<int>(r.number(4));
  r.expect("-");
  t.date.month = static_cast<int>(r.number(2));
  r.expect("-");
  t.date.day = static_cast<int>(r.number(2));
  r.expect(" ");
  t.time.hour = static_cast<int>(r.number(2));
  r.expect(":");
  t.time.minute = static_cast<int>(r.number(2));
  r.expect(":");
  t.time.second = static_cast<int>(r.number(2));
  return t;
}

// What every entry begins with: the time and the month file's DOS name.
void read_time_and_file(Reader& r, Moment& time, Bytes& file) {
  time = read_time(r);
  r.expect(" ");
  file = r.word();
}

}  // namespace

// A booking that moved and changed reads "Buchung 12 (vorher 11) geändert; alt: ...; neu: ..."
// after time and file names. An added one has only "neu", a deleted one only "alt".
std::string format_change_entry(const ChangeEntry& e) {
  std::string line = time_text(e.time) + " " + file_names(e.file, e.host) + " ";
  if (e.header) {
    line += "Kopf";
  } else {
    line += "Buchung " + std::to_string(e.number);
    // An old number of 0 means that the booking kept its number.
    if (e.change == Change::kChanged && e.old_number != 0)
      line += " (vorher " + std::to_string(e.old_number) + ")";
  }
  line += std::string(" ") + action_text(e);
  if (has_old(e.change))
    line += "; alt: " + (e.header ? header_values(e.old_header) : booking_values(e.old_booking));
  if (has_new(e.change))
    line += "; neu: " + (e.header ? header_values(e.new_header) : booking_values(e.new_booking));
  return line;
}

bool parse_change_entry(std::string_view line, ChangeEntry& out) {
  ChangeEntry e;
  Reader r(line);
  read_time_and_file(r, e.time, e.file);
  r.expect(" ");
  // The host name is optional; a quote cannot begin either of the words that may follow instead.
  if (r.next_is("\"")) {
    e.host = r.host_name();
    r.expect(" ");
  }
  if (r.take_if("Kopf ")) {
    e.header = true;
  } else {
    r.expect("Buchung ");
    e.number = static_cast<int>(r.number());
    if (r.take_if(" (vorher ")) {
      e.old_number = static_cast<int>(r.number());
      r.expect(")");
    }
    r.expect(" ");
  }
  // A Reader that has already failed matches none of these, so it leaves through the false branch.
  // A header can be created or changed, but a line with a deleted one is not accepted.
  if (r.take_if(e.header ? kCreated : kAdded))
    e.change = Change::kAdded;
  else if (r.take_if(kChanged))
    e.change = Change::kChanged;
  else if (r.take_if(kDeleted) && !e.header)
    e.change = Change::kDeleted;
  else
    return false;
  // Only a changed booking can have had another number before.
  if (e.old_number != 0 && e.change != Change::kChanged) return false;
  if (has_old(e.change)) {
    r.expect("; alt: ");
    if (e.header)
      e.old_header = read_header_values(r);
    else
      e.old_booking = read_booking_values(r);
  }
  if (has_new(e.change)) {
    r.expect("; neu: ");
    if (e.header)
      e.new_header = read_header_values(r);
    else
      e.new_booking = read_booking_values(r);
  }
  // Catches a failure in any earlier step as well as text left over behind the entry.
  if (!r.done()) return false;
  out = std::move(e);
  return true;
}

// Needed because closing entries write the name without escapes: a control character could break
// the line, and bytes that are not UTF-8 could not be relied on to read back.
bool recordable_host_name(std::string_view name) {
  if (name.empty()) return false;
  for (size_t i = 0; i < name.size();) {
    // next_utf8 moves i on past the character, which is why the loop has no step of its own.
    const char32_t c = next_utf8(name, i);
    if (c == kNotUtf8 || c < 32 || c == 127) return false;
  }
  return true;
}

// Quotes the name with quoted_utf8, not quoted_host, so a backslash stays single. The parser must
// use the matching quoted_utf8 of the Reader.
std::string format_closing_entry(const MonthClosing& c) {
  return time_text(c.time) + " " + to_utf8(c.file) + kClosed + quoted_utf8(c.host_name) +
         kClosedDigest + hex(c.sha256);
}

bool parse_closing_entry(std::string_view line, MonthClosing& out) {
  MonthClosing c;
  Reader r(line);
  read_time_and_file(r, c.time, c.file);
  r.expect(kClosed);
  c.host_name = r.quoted_utf8();
  r.expect(kClosedDigest);
  c.sha256 = r.digest();
  // The name has to pass the same test as before writing, so an empty quoted name is no closing.
  if (!r.done() || !recordable_host_name(c.host_name)) return false;
  out = std::move(c);
  return true;
}

std::string time_text(const Moment& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.date.year, t.date.month,
                t.date.day, t.time.hour, t.time.minute, t.time.second);
  return buf;
}

std::string format_saved_state(const SavedState& s) {
  // A state always names the host file, "" as well.
  return time_text(s.time) + " " + to_utf8(s.file) + " " + quoted_host(s.host) + " Stand " +
         std::to_string(s.count) + (s.count == 1 ? " Buchung" : " Buchungen") + ", Endbestand " +
         decimal_comma(s.closing) + ", SHA-256 " + s.digest + ", vorher " +
         (s.before.empty() ? "keine Datei" : s.before);
}

bool parse_saved_state(std::string_view line, SavedState& out) {
  SavedState s;
  Reader r(line);
  read_time_and_file(r, s.time, s.file);
  r.expect(" ");
  s.host = r.host_name();
  r.expect(" Stand ");
  s.count = r.whole<int>(false);
  // The plural comes first because the singular is its beginning: taken the other way round, "en"
  // would be left over and the next expect would fail.
  if (!r.take_if(" Buchungen") && !r.take_if(" Buchung")) return false;
  r.expect(", Endbestand ");
  s.closing = r.money();
  r.expect(", SHA-256 ");
  s.digest = r.digits(64);
  r.expect(", vorher ");
  // "keine Datei" leaves before empty, the value for which format_saved_state writes these words.
  if (!r.take_if("keine Datei")) s.before = r.digits(64);
  if (!r.done()) return false;
  out = std::move(s);
  return true;
}

}  // namespace tb
