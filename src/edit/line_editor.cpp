#include "edit/line_editor.h"

#include "platform/terminal/keys.h"
#include "platform/terminal/screen.h"

namespace tb {
namespace {

constexpr char kBlank = ' ';

bool typable(CharClass char_class, const Bytes& key) {
  if (key.size() != 1) return false;
  auto c = static_cast<uint8_t>(key[0]);
  if (char_class != CharClass::kText) return c >= '0' && c <= '9';
  if (c >= 32 && c <= 126) return true;
  // ° ² ⁿ µ Ä Ö Ü ä ö ü ß
  static constexpr uint8_t kExtra[] = {248, 253, 252, 230, 142, 153, 154, 132, 148, 129, 225};
  for (uint8_t x : kExtra)
    if (c == x) return true;
  return false;
}

// A key ends the input where it first stands in the list, unless that place is
// the scan code of an extended key (typing ";" must not act as F1).
bool is_exit_key(const Bytes& exit_keys, const Bytes& key) {
  auto at = exit_keys.find(key);
  if (at == Bytes::npos) return false;
  return at == 0 || exit_keys[at - 1] != '\0';
}

// The field on the screen: its cells are the editor's only buffer.
struct FieldCells {
  Screen& s;
  int row, first, last;
  uint8_t attr;

  uint8_t at(int col) const { return read_char(s, row, col); }
  void put(int col, uint8_t ch) { put_cell(s, row, col, make_cell(ch, attr)); }
  void blank() {
    for (int c = first; c <= last; ++c) put(c, kBlank);
  }
  // Cells from col + 1 on move one left; the last cell becomes blank.
  void close_gap(int col) {
    for (int c = col; c < last; ++c) put(c, at(c + 1));
    put(last, kBlank);
  }
  // Cells from col on move one right; the last cell's character is lost.
  void open_gap(int col) {
    for (int c = last; c > col; --c) put(c, at(c - 1));
    put(col, kBlank);
  }
  Bytes content() const {
    Bytes out;
    for (int c = first; c <= last; ++c) out += static_cast<char>(at(c));
    auto end = out.find_last_not_of(kBlank);
    out.erase(end == Bytes::npos ? 0 : end + 1);
    return out;
  }
};

}  // namespace

void line_editor(Platform& plat, const EditField& field, Bytes& text, Bytes& exit_keys, int start) {
  Screen& s = plat.screen;
  const int row = field.row, first = field.first, last = field.last;
  set_text_colour(s, field.fg, field.bg);
  FieldCells cells{s, row, first, last, text_attr(field.fg, field.bg)};
  if (!text.empty()) {
    cells.blank();
    set_cursor(s, row, first, false);
    write_text(s, text);  // a longer text runs on past the field
  } else {
    for (int c = first; c <= last; ++c) cells.put(c, cells.at(c));
  }
  if (exit_keys.empty()) exit_keys = key::kEnter;

  bool insert = false;
  int cursor = first + start - 1;
  for (;;) {
    set_cursor(s, row, cursor, true);
    Bytes key = plat.next_key();

    if (is_exit_key(exit_keys, key)) {
      show_cursor(s, false);
      exit_keys = key;
      text = cells.content();
      return;
    }

    show_cursor(s, false);
    if (typable(field.chars, key)) {
      if (insert) cells.open_gap(cursor);
      cells.put(cursor, static_cast<uint8_t>(key[0]));
      if (cursor < last) ++cursor;
      continue;
    }

    // Esc and Backspace go by the first character of the key string, the
    // cursor keys by the last, so a typed capital acts like the cursor key of
    // that scan code where it is not typable.
    if (key[0] == '\x1b') {
      insert = false;
      cells.blank();
      cursor = first;
      continue;
    }
    if (key[0] == '\b') {
      if (cursor > first) cells.close_gap(--cursor);
      continue;
    }
    switch (cursor_key(key)) {
      case CursorKey::kRight:
        if (cursor < last && (cells.at(cursor) > 32 || field.chars == CharClass::kText)) ++cursor;
        break;
      case CursorKey::kLeft:
        if (cursor > first) --cursor;
        break;
      case CursorKey::kInsert:
        insert = !insert;
        break;
      case CursorKey::kDelete:
        cells.close_gap(cursor);
        break;
      default:
        break;
    }
  }
}

}  // namespace tb
