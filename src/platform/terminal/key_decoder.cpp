#include "platform/terminal/key_decoder.h"

#include <vector>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/terminal/keys.h"

namespace tb {
namespace {

const std::vector<ExtraKeySequence>& extra_keys() {
  static const std::vector<ExtraKeySequence> table = {
      // Keypad in application mode: the key's own character.
      {"\033Op", "0"},
      {"\033Oq", "1"},
      {"\033Or", "2"},
      {"\033Os", "3"},
      {"\033Ot", "4"},
      {"\033Ou", "5"},
      {"\033Ov", "6"},
      {"\033Ow", "7"},
      {"\033Ox", "8"},
      {"\033Oy", "9"},
      {"\033Oj", "*"},
      {"\033Ok", "+"},
      {"\033Ol", ","},
      {"\033Om", "-"},
      {"\033On", "."},
      {"\033Oo", "/"},
      {"\033OX", "="},
      {"\033OM", key::kEnter},
      // Cursor block in the forms of other terminals.
      {"\033[1~", ext_key(scan::kHome)},
      {"\033[7~", ext_key(scan::kHome)},
      {"\033[H", ext_key(scan::kHome)},
      {"\033OH", ext_key(scan::kHome)},
      {"\033[4~", ext_key(scan::kEnd)},
      {"\033[8~", ext_key(scan::kEnd)},
      {"\033[F", ext_key(scan::kEnd)},
      {"\033OF", ext_key(scan::kEnd)},
      {"\033[2~", ext_key(scan::kIns)},
      {"\033[3~", ext_key(scan::kDel)},
      {"\033[5~", ext_key(scan::kPgUp)},
      {"\033[6~", ext_key(scan::kPgDn)},
      {"\033[A", ext_key(scan::kUp)},
      {"\033[B", ext_key(scan::kDown)},
      {"\033[C", ext_key(scan::kRight)},
      {"\033[D", ext_key(scan::kLeft)},
      {"\033OA", ext_key(scan::kUp)},
      {"\033OB", ext_key(scan::kDown)},
      {"\033OC", ext_key(scan::kRight)},
      {"\033OD", ext_key(scan::kLeft)},
      // F1 to F10: VT100/xterm, VT220/rxvt and Linux console forms.
      {"\033OP", key::F(1)},
      {"\033OQ", key::F(2)},
      {"\033OR", key::F(3)},
      {"\033OS", key::F(4)},
      {"\033[11~", key::F(1)},
      {"\033[12~", key::F(2)},
      {"\033[13~", key::F(3)},
      {"\033[14~", key::F(4)},
      {"\033[15~", key::F(5)},
      {"\033[17~", key::F(6)},
      {"\033[18~", key::F(7)},
      {"\033[19~", key::F(8)},
      {"\033[20~", key::F(9)},
      {"\033[21~", key::F(10)},
      {"\033[[A", key::F(1)},
      {"\033[[B", key::F(2)},
      {"\033[[C", key::F(3)},
      {"\033[[D", key::F(4)},
      {"\033[[E", key::F(5)},
  };
  return table;
}

Bytes decode_key_code(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(10)) return ext_key(scan::kF1 + (code - KEY_F(1)));
  const auto& extra = extra_keys();
  if (code >= kExtraKeyCodeBase && code < kExtraKeyCodeBase + static_cast<int>(extra.size()))
    return extra[code - kExtraKeyCodeBase].key;
  switch (code) {
    case KEY_UP:
      return ext_key(scan::kUp);
    case KEY_DOWN:
      return ext_key(scan::kDown);
    case KEY_LEFT:
      return ext_key(scan::kLeft);
    case KEY_RIGHT:
      return ext_key(scan::kRight);
    case KEY_PPAGE:
      return ext_key(scan::kPgUp);
    case KEY_NPAGE:
      return ext_key(scan::kPgDn);
    case KEY_IC:
      return ext_key(scan::kIns);
    case KEY_DC:
      return ext_key(scan::kDel);
    case KEY_HOME:
    case KEY_FIND:  // the key in the Home position on VT220-style keyboards
      return ext_key(scan::kHome);
    case KEY_END:
    case KEY_SELECT:  // the key in the End position on VT220-style keyboards
      return ext_key(scan::kEnd);
    case KEY_ENTER:
      return key::kEnter;
    case KEY_BACKSPACE:
      return key::kBackspace;
    // The corners and centre of a keypad whose terminal description names them
    // give the digits printed on those keys.
    case KEY_A1:
      return "7";
    case KEY_A3:
      return "9";
    case KEY_B2:
      return "5";
    case KEY_C1:
      return "1";
    case KEY_C3:
      return "3";
    default:
      return "";
  }
}

}  // namespace

Bytes decode_key(bool is_key_code, int code) {
  if (is_key_code) return decode_key_code(code);
  switch (code) {
    case '\r':
    case '\n':
      return key::kEnter;
    case 8:
    case 127:
      return key::kBackspace;
    case 27:
      return key::kEsc;
    case 0:
      return "";  // a lone character 0 would read as the start of an extended key
    default:
      break;
  }
  if (code < 0) return "";
  int c = unicode_to_cp437(static_cast<char32_t>(code));
  if (c < 0) return "";
  // Below 32 the byte is the key's own control code only when the terminal
  // sent that code (Tab, Ctrl and a letter); a symbol that shows as such a
  // byte would otherwise act as an editing key.
  if (c < 32 && code >= 32) return "";
  return Bytes(1, static_cast<char>(c));
}

Bytes decode_input(KeyInput& in, bool is_key_code, int code) {
  if (is_key_code) {
    in = {};  // a key between the bytes of a character breaks it off
    return decode_key(true, code);
  }
  if (code < 0 || code > 0xFF) return "";
  const auto byte = static_cast<uint8_t>(code);
  char32_t ch = 0;
  Utf8Step step = decode_utf8(in.character, byte, ch);
  if (step == Utf8Step::kBroken) step = decode_utf8(in.character, byte, ch);
  return step == Utf8Step::kChar ? decode_key(false, static_cast<int>(ch)) : "";
}

std::span<const ExtraKeySequence> extra_key_sequences() { return extra_keys(); }

}  // namespace tb
