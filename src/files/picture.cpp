/*
 * Converts between integers and their written forms without floating point. Money stays a whole
 * number of its smallest unit; the writers divide the unsigned magnitude into whole part and
 * fraction and put the sign on separately. The readers build a value digit by digit, and
 * number_value adds sign and range to what leading_digits finds.
 */
#include "files/picture.h"

#include <algorithm>
#include <string>

namespace tb {

uint64_t magnitude(int64_t value) {
  // Subtracting in unsigned arithmetic stays defined for the lowest int64_t, where plain negation
  // would overflow.
  return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

Bytes picture(std::string_view pic, int64_t value) {
  size_t field = pic.find_first_not_of("#,.");
  if (field == std::string_view::npos) field = pic.size();
  std::string_view num = pic.substr(0, field);
  std::string_view literal = pic.substr(field);

  size_t point = num.find('.');
  int decimals = point == std::string_view::npos ? 0 : static_cast<int>(num.size() - point - 1);
  bool commas = num.find(',') != std::string_view::npos;

  const uint64_t mag = magnitude(value);
  uint64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;

  std::string whole = std::to_string(mag / scale);
  // Inserting from the right keeps the positions still to come valid: 1234567 becomes 1234,567 at
  // 4, then 1,234,567 at 1.
  if (commas)
    for (int pos = static_cast<int>(whole.size()) - 3; pos > 0; pos -= 3)
      whole.insert(static_cast<size_t>(pos), ",");
  std::string text = (value < 0 ? "-" : "") + whole;
  if (decimals > 0) {
    std::string frac = std::to_string(mag % scale);
    // The remainder loses its leading zeros: 1205 with two decimals leaves 5, which is padded to
    // 05 and gives 12.05.
    text += "." + std::string(static_cast<size_t>(decimals) - frac.size(), '0') + frac;
  }
  if (text.size() > num.size())
    text = "%" + text;
  else
    text = std::string(num.size() - text.size(), ' ') + text;
  return text + std::string(literal);
}

Bytes numeric_form(int64_t value) {
  const uint64_t mag = magnitude(value);
  return (value < 0 ? "-" : " ") + std::to_string(mag) + " ";
}

Bytes decimal_comma(int64_t cents) {
  const uint64_t mag = magnitude(cents);
  const uint64_t fraction = mag % 100;
  return (cents < 0 ? "-" : "") + std::to_string(mag / 100) + (fraction < 10 ? ",0" : ",") +
         std::to_string(fraction);
}

LeadingDigits leading_digits(std::string_view text, size_t most, int64_t limit) {
  LeadingDigits d;
  for (; d.count < most && d.count < text.size(); ++d.count) {
    const char c = text[d.count];
    if (c < '0' || c > '9') break;
    const int digit = c - '0';
    // Tested before multiplying, so the value cannot overflow: with limit 99, "123" goes 1, 12,
    // then 12 > (99 - 3) / 10 = 9 gives 99. Further digits are still counted, but the value stays
    // there.
    d.value = d.value > (limit - digit) / 10 ? limit : d.value * 10 + digit;
  }
  return d;
}

int64_t digits_value(std::string_view field) {
  int64_t value = 0;
  for (char c : field)
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  return value;
}

int64_t number_value(std::string_view text, int64_t lowest, int64_t highest) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // Far beyond every range a file's number is read into, and far from the
  // end of 64 bits.
  constexpr int64_t kHeld = int64_t{1} << 40;
  const int64_t v = leading_digits(text, std::numeric_limits<size_t>::max(), kHeld).value;
  return std::clamp<int64_t>(negative ? -v : v, lowest, highest);
}

}  // namespace tb
