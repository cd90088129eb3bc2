#pragma once
// Number pictures and the general numeric form: how numbers are written on
// the screen, in the files and on paper, and how digits are read back.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/cp437/cp437.h"

namespace tb {

// The size of a value without its sign, also of the most negative one.
uint64_t magnitude(int64_t value);

// Formats value right-aligned in the picture: "#" one digit position, "." the
// decimal point with as many digits after it as "#" follow (value is then in
// units of the last decimal, e.g. cents for ".##"), "," before the "." groups
// the digits in threes and counts as one more position; characters after the
// number field are written as they stand ("#### "). A number too wide for its
// picture is written in full with "%" in front.
Bytes picture(std::string_view pic, int64_t value);

// General numeric form: a blank where a minus sign would stand, the digits,
// one trailing blank (" 42 ", "-7 ").
Bytes numeric_form(int64_t value);

// Cents as the German form of money outside the DOS screens: a decimal
// comma, two decimals, no thousands separator, "-" for negative values
// ("1234,50", "-0,05", "0,00").
Bytes decimal_comma(int64_t cents);

// The decimal digits at the front of text, at most `most` of them: their
// value, held at `limit` instead of overflowing, and how many there are.
struct LeadingDigits {
  int64_t value = 0;
  size_t count = 0;
};
LeadingDigits leading_digits(std::string_view text,
                             size_t most = std::numeric_limits<size_t>::max(),
                             int64_t limit = std::numeric_limits<int64_t>::max());

// The value of a field of the digits class: its digits one after the other,
// whatever stands between them (the blanks of a number shown in the field
// before); an empty field is 0.
int64_t digits_value(std::string_view field);

// A number as the old BASIC read it from a file: an optional sign and the
// digits up to the first other character, so a text of letters reads as 0.
// A value beyond lowest .. highest is held at its nearest end.
int64_t number_value(std::string_view text, int64_t lowest, int64_t highest);

}  // namespace tb
