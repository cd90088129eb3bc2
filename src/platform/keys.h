#pragma once
// Key strings: one character for an ordinary key, character 0 followed by the
// scan code for an extended key.
#include "platform/cp437.h"

namespace tb {

inline Bytes ext_key(int scan) { return Bytes{'\0', static_cast<char>(scan)}; }

namespace scan {
constexpr int F1 = 59;  // F1..F10 are 59..68
constexpr int Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81,
              Ins = 82, Del = 83;
}  // namespace scan

namespace key {
inline const Bytes Enter = "\r";
inline const Bytes Esc = "\x1b";
inline const Bytes Backspace = "\b";
inline Bytes F(int n) { return ext_key(scan::F1 + n - 1); }
}  // namespace key

}  // namespace tb
