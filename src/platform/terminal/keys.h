#pragma once
// Key strings: one character for an ordinary key, character 0 followed by the
// scan code for an extended key. A key list is such keys one after the other.
#include "platform/cp437/cp437.h"

namespace tb {

// Scan codes of the PC keyboard's extended keys (the character after the 0).
namespace scan {
constexpr int kF1 = 59;  // F1..F10 are 59..68
constexpr int kF10 = 68;
constexpr int kHome = 71;
constexpr int kUp = 72;     // "H"
constexpr int kPgUp = 73;   // "I"
constexpr int kLeft = 75;   // "K"
constexpr int kRight = 77;  // "M"
constexpr int kEnd = 79;
constexpr int kDown = 80;  // "P"
constexpr int kPgDn = 81;  // "Q"
constexpr int kIns = 82;   // "R"
constexpr int kDel = 83;   // "S"
}  // namespace scan

inline Bytes ext_key(int scan) { return Bytes{'\0', static_cast<char>(scan)}; }

namespace key {
inline const Bytes kEnter = "\r";
inline const Bytes kEsc = "\x1b";
inline const Bytes kBackspace = "\b";
inline Bytes F(int n) { return ext_key(scan::kF1 + n - 1); }
}  // namespace key

// The editor exit keys, Enter, F1 to F10 and Esc: the key list of the booking
// text, which reacts to the function keys (function_key tells them apart).
Bytes editor_exit_keys();

// Function key Fn: n from 1 to 10; 0 for every other key.
int function_key(const Bytes& key);

// The cursor and editing keys the program moves and edits with.
enum class CursorKey { kNone, kUp, kDown, kLeft, kRight, kPageUp, kPageDown, kInsert, kDelete };

// The cursor key of a key string, recognised throughout the program by its
// last character, the scan code of an extended key: so a typed capital H, P,
// K, M, I, Q, R or S acts like that key wherever it is not typed as text.
CursorKey cursor_key(const Bytes& key);
// The same, and the digits of the numeric keypad with Num Lock on for the
// cursor keys printed on them ("8" Up, "2" Down, "4" Left, "6" Right, "9" PgUp,
// "3" PgDn, "0" Ins, "." Del), as the booking editor's commands and the file
// list read them.
CursorKey keypad_cursor_key(const Bytes& key);

}  // namespace tb
