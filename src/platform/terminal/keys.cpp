/*
 * Classifies key strings by their bytes alone: function_key insists on the full two-byte form,
 * while cursor_key looks at the last byte and keypad_cursor_key tries the digits before falling
 * back to it.
 */
#include "platform/terminal/keys.h"

namespace tb {

Bytes editor_exit_keys() {
  Bytes keys = key::kEnter;
  for (int n = 1; n <= 10; ++n) keys += key::F(n);
  return keys + key::kEsc;
}

int function_key(const Bytes& key) {
  if (key.size() != 2 || key[0] != '\0' || key[1] < scan::kF1 || key[1] > scan::kF10) return 0;
  // Scan code 61 gives 61 - 59 + 1 = 3, so F3.
  return key[1] - scan::kF1 + 1;
}

CursorKey cursor_key(const Bytes& key) {
  if (key.empty()) return CursorKey::kNone;
  switch (key.back()) {
    case scan::kUp:
      return CursorKey::kUp;
    case scan::kDown:
      return CursorKey::kDown;
    case scan::kLeft:
      return CursorKey::kLeft;
    case scan::kRight:
      return CursorKey::kRight;
    case scan::kPgUp:
      return CursorKey::kPageUp;
    case scan::kPgDn:
      return CursorKey::kPageDown;
    case scan::kIns:
      return CursorKey::kInsert;
    case scan::kDel:
      return CursorKey::kDelete;
    default:
      return CursorKey::kNone;
  }
}

CursorKey keypad_cursor_key(const Bytes& key) {
  static const struct {
    char digit;
    CursorKey key;
  } kKeypad[] = {{'8', CursorKey::kUp},     {'2', CursorKey::kDown},   {'4', CursorKey::kLeft},
                 {'6', CursorKey::kRight},  {'9', CursorKey::kPageUp}, {'3', CursorKey::kPageDown},
                 {'0', CursorKey::kInsert}, {'.', CursorKey::kDelete}};
  // The length test keeps an extended key whose scan code equals a digit's character, such as 56
  // for 8, from passing as that digit.
  if (key.size() == 1)
    for (const auto& k : kKeypad)
      if (key[0] == k.digit) return k.key;
  return cursor_key(key);
}

}  // namespace tb
