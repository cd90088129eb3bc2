#include "files/lineformat.h"

#include <limits>

#include "files/picture.h"
#include "platform/error.h"

namespace tb {
namespace {

constexpr uint8_t kCtrlZ = 0x1A;

// The next byte of the file without taking it; false at the end of the file
// (no byte left, or Ctrl-Z). Any other read failure counts as the end too,
// after it has gone through the error policy.
bool peek(FileAccess& f, int handle, uint8_t& b) {
  int e = f.fs.peek_byte(handle, b);
  if (e == kInputPastEnd) return false;
  if (e != 0) {
    raise_error(f, e);
    return false;
  }
  return b != kCtrlZ;
}

bool next_is(FileAccess& f, int handle, uint8_t wanted) {
  uint8_t b;
  return peek(f, handle, b) && b == wanted;
}

void take(FileAccess& f, int handle) {
  uint8_t b;
  if (int e = f.fs.read_byte(handle, b); e != 0) raise_error(f, e);
}

void skip_while(FileAccess& f, int handle, std::string_view set) {
  if (int e = f.fs.skip_over(handle, set); e != 0) raise_error(f, e);
}

// The characters up to the next of stops, where the file's end (Ctrl-Z) always
// is one; those of dropped are left out, and of the rest only what a value
// can hold is kept.
Bytes chars_up_to(FileAccess& f, int handle, std::string_view stops, std::string_view dropped) {
  Bytes out;
  const std::string with_end = std::string(stops) + static_cast<char>(kCtrlZ);
  if (int e = f.fs.read_up_to(handle, with_end, dropped, kKeptValueBytes, out); e != 0)
    raise_error(f, e);
  return out;
}

// A CR and the LF that follows it.
void consume_line_end(FileAccess& f, int handle) {
  if (!next_is(f, handle, '\r')) return;
  take(f, handle);
  if (next_is(f, handle, '\n')) take(f, handle);
}

// The separator after a field: a comma, or a CR with its LF.
void consume_separator(FileAccess& f, int handle) {
  if (next_is(f, handle, ','))
    take(f, handle);
  else
    consume_line_end(f, handle);
}

// Skips the leading blanks of a field; false (error 62 raised, the target
// untouched) when the file ends before the field begins.
bool field_begins(FileAccess& f, int handle) {
  skip_while(f, handle, " ");
  if (!at_end_of_file(f, handle)) return true;
  raise_error(f, kInputPastEnd);
  return false;
}

// Reads the characters of a number field; false when the file was at its end.
bool number_chars(FileAccess& f, int handle, Bytes& chars) {
  if (!field_begins(f, handle)) return false;
  chars = chars_up_to(f, handle, " ,\r", "\t\n");
  skip_while(f, handle, " \t\n");
  consume_separator(f, handle);
  return true;
}

// A value beyond the target's range is held at its nearest end, so a garbled
// file cannot stop the program.
template <typename Int>
void read_number(FileAccess& f, int handle, Int& out) {
  Bytes chars;
  if (!number_chars(f, handle, chars)) return;
  out = static_cast<Int>(
      number_value(chars, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()));
}

}  // namespace

// The same characters as the general numeric form on the screen.
Bytes number_line(int64_t value) { return numeric_form(value); }

void append_text_line(Bytes& file, const Bytes& text) {
  file += text;
  file += "\r\n";
}

void append_number_line(Bytes& file, int64_t value) { append_text_line(file, number_line(value)); }

void write_text_line(FileAccess& f, int handle, const Bytes& text) {
  if (int e = f.fs.write_bytes(handle, text + "\r\n"); e != 0) raise_error(f, e);
}

void write_number_line(FileAccess& f, int handle, int64_t value) {
  write_text_line(f, handle, number_line(value));
}

bool at_end_of_file(FileAccess& f, int handle) {
  uint8_t b;
  return !peek(f, handle, b);
}

void read_whole_line(FileAccess& f, int handle, Bytes& out) {
  if (at_end_of_file(f, handle)) {
    raise_error(f, kInputPastEnd);
    return;
  }
  Bytes line = chars_up_to(f, handle, "\r", "");
  consume_line_end(f, handle);
  out = line;
}

void read_text_field(FileAccess& f, int handle, Bytes& out) {
  if (!field_begins(f, handle)) return;
  Bytes field;
  if (next_is(f, handle, '"')) {
    take(f, handle);
    field = chars_up_to(f, handle, "\"", "");
    if (next_is(f, handle, '"')) take(f, handle);
    skip_while(f, handle, " ");
  } else {
    field = chars_up_to(f, handle, ",\r", "\n\t");
  }
  consume_separator(f, handle);
  out = field;
}

void read_number_field(FileAccess& f, int handle, int16_t& out) { read_number(f, handle, out); }

void read_number_field(FileAccess& f, int handle, int32_t& out) { read_number(f, handle, out); }

}  // namespace tb
