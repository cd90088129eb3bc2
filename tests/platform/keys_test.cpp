/*
 * Checks how finished key strings are interpreted, without a terminal or curses. Cursor keys are
 * recognised by their last character, with or without the keypad's digits, whereas a function key
 * counts only as its complete two-byte string. The last test joins the two sides by cutting the
 * function keys out of the editor's exit keys and reading their numbers back.
 */
#include "platform/terminal/keys.h"

#include <gtest/gtest.h>

#include <string>

namespace tb {
namespace {

std::string shown(const Bytes& key) {
  std::string out;
  for (unsigned char c : key) out += std::to_string(c) + " ";
  return out.empty() ? "(none)" : out;
}

// One key and the answers of both functions: cursor_key for the first column, keypad_cursor_key
// for the second. They differ only for the eight digits and signs that the keypad turns into
// cursor keys.
struct KeyCase {
  Bytes key;
  CursorKey cursor;  // by the last character alone
  CursorKey keypad;  // with the keypad's digits
};

TEST(Keys, CursorKeysByTheLastCharacterAndTheKeypadDigits) {
  // The up key is 0 72 and a typed H is 72, so both end in the same character and give the same
  // answer.
  const KeyCase cases[] = {
      // The scan codes of the extended keys and the capitals that are the same characters.
      {ext_key(scan::kUp), CursorKey::kUp, CursorKey::kUp},
      {"H", CursorKey::kUp, CursorKey::kUp},
      {ext_key(scan::kDown), CursorKey::kDown, CursorKey::kDown},
      {"P", CursorKey::kDown, CursorKey::kDown},
      {ext_key(scan::kLeft), CursorKey::kLeft, CursorKey::kLeft},
      {"K", CursorKey::kLeft, CursorKey::kLeft},
      {ext_key(scan::kRight), CursorKey::kRight, CursorKey::kRight},
      {"M", CursorKey::kRight, CursorKey::kRight},
      {ext_key(scan::kPgUp), CursorKey::kPageUp, CursorKey::kPageUp},
      {"I", CursorKey::kPageUp, CursorKey::kPageUp},
      {ext_key(scan::kPgDn), CursorKey::kPageDown, CursorKey::kPageDown},
      {"Q", CursorKey::kPageDown, CursorKey::kPageDown},
      {ext_key(scan::kIns), CursorKey::kInsert, CursorKey::kInsert},
      {"R", CursorKey::kInsert, CursorKey::kInsert},
      {ext_key(scan::kDel), CursorKey::kDelete, CursorKey::kDelete},
      {"S", CursorKey::kDelete, CursorKey::kDelete},
      // The keypad's digits with Num Lock on; typed digits elsewhere.
      {"8", CursorKey::kNone, CursorKey::kUp},
      {"2", CursorKey::kNone, CursorKey::kDown},
      {"4", CursorKey::kNone, CursorKey::kLeft},
      {"6", CursorKey::kNone, CursorKey::kRight},
      {"9", CursorKey::kNone, CursorKey::kPageUp},
      {"3", CursorKey::kNone, CursorKey::kPageDown},
      {"0", CursorKey::kNone, CursorKey::kInsert},
      {".", CursorKey::kNone, CursorKey::kDelete},
      {"5", CursorKey::kNone, CursorKey::kNone},
      {"7", CursorKey::kNone, CursorKey::kNone},
      {"1", CursorKey::kNone, CursorKey::kNone},
      // Small letters, Home and End, the function keys and the rest mean nothing here.
      {"h", CursorKey::kNone, CursorKey::kNone},
      {"s", CursorKey::kNone, CursorKey::kNone},
      {ext_key(scan::kHome), CursorKey::kNone, CursorKey::kNone},
      {ext_key(scan::kEnd), CursorKey::kNone, CursorKey::kNone},
      {key::F(1), CursorKey::kNone, CursorKey::kNone},
      {key::F(10), CursorKey::kNone, CursorKey::kNone},
      {key::kEnter, CursorKey::kNone, CursorKey::kNone},
      {key::kEsc, CursorKey::kNone, CursorKey::kNone},
      {key::kBackspace, CursorKey::kNone, CursorKey::kNone},
      {"", CursorKey::kNone, CursorKey::kNone},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cursor_key(c.key), c.cursor) << shown(c.key);
    EXPECT_EQ(keypad_cursor_key(c.key), c.keypad) << shown(c.key);
  }
}

TEST(Keys, FunctionKeysAreTheirWholeKeyString) {
  for (int n = 1; n <= 10; ++n) {
    EXPECT_EQ(function_key(key::F(n)), n);
    // The scan code alone is an ordinary typed character: 59 is a semicolon and 68 a capital D.
    // Without the zero before it, it must not count as F1 or F10.
    EXPECT_EQ(function_key(Bytes(1, static_cast<char>(58 + n))), 0) << "typed " << 58 + n;
  }
  // Near misses: the codes just outside 59 to 68, F1 with a character too many, and its two bytes
  // in the wrong order.
  const Bytes others[] = {
      ext_key(58), ext_key(69), ext_key(scan::kUp), Bytes("\0;x", 3), Bytes(";\0", 2),
      key::kEnter, ""};
  for (const Bytes& k : others) EXPECT_EQ(function_key(k), 0) << shown(k);
}

TEST(Keys, EditorExitKeysAreEnterTheTenFunctionKeysAndEsc) {
  Bytes keys = editor_exit_keys();
  EXPECT_EQ(shown(keys), "13 0 59 0 60 0 61 0 62 0 63 0 64 0 65 0 66 0 67 0 68 27 ");
  // Enter takes position 0 and each function key two bytes, so key n starts at 2n - 1: F1 at 1,
  // F10 at 19, with Esc after it at 21.
  for (int n = 1; n <= 10; ++n)
    EXPECT_EQ(function_key(keys.substr(static_cast<size_t>(2 * n - 1), 2)), n);
}

}  // namespace
}  // namespace tb
