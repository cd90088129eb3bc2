#pragma once
// Number pictures and the general numeric form: how numbers are written on
// the screen, in the files and on paper.
#include <cstdint>
#include <string_view>

#include "platform/cp437.h"

namespace tb {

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

}  // namespace tb
