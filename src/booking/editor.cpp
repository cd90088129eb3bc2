#include "booking/editor.h"

#include <algorithm>

#include "booking/booking_screen.h"
#include "booking/booking_texts.h"
#include "booking/editor_commands.h"
#include "booking/entry.h"
#include "booking/help.h"
#include "booking/insert_delete.h"
#include "booking/movement.h"
#include "platform/keys.h"

namespace tb {
namespace {

// The month workflow sets a valid position; a month read from a damaged file
// must still not put the cursor outside the table or the record.
void settle_position(MonthRecord& m) {
  m.count = std::clamp<int16_t>(m.count, 0, kMaxBookings);
  int16_t last = std::min<int16_t>(m.count + 1, kMaxBookings);
  m.current = std::clamp<int16_t>(m.current, 1, last);
  m.cursor_row =
      std::clamp<int16_t>(m.cursor_row, kFirstTableRow,
                          std::min<int16_t>(kLastTableRow, kFirstTableRow + m.current - 1));
}

}  // namespace

int command_of_key(const Bytes& key) {
  if (key.empty()) return command::kNone;
  if (key == "-") return command::kExpense;
  if (key == "+") return command::kIncome;
  if (key[0] == 27) return command::kLeave;
  if (function_key(key) == 1) return command::kHelp;
  // The keypad's digits count with Num Lock on, the cursor keys by their last
  // character: the typed capitals H P I Q R S act like them.
  switch (keypad_cursor_key(key)) {
    case CursorKey::kUp:
      return command::kLineUp;
    case CursorKey::kDown:
      return command::kLineDown;
    case CursorKey::kPageUp:
      return command::kPageUp;
    case CursorKey::kPageDown:
      return command::kPageDown;
    case CursorKey::kInsert:
      return command::kInsert;
    case CursorKey::kDelete:
      return command::kDelete;
    default:
      return command::kNone;
  }
}

int read_editor_command(Program& p) {
  show_command_marker(p);
  for (;;) {
    int cmd = command_of_key(p.plat.poll_key());
    if (cmd != command::kNone) return cmd;
  }
}

void run_booking_editor(Program& p) {
  MonthRecord& m = p.month;
  settle_position(m);
  draw_booking_rows(p, top_booking(p));
  for (;;) {
    show_status(p, booking_text::kStatusCommand);
    int cmd = read_editor_command(p);
    if (cmd == command::kExpense || cmd == command::kIncome) {
      if (booking_entry(p, cmd) == EntryResult::kSaved) return;
      continue;
    }
    // The balance lock: after a refused booking only "+" and "-" count.
    if (m.balance_error) continue;
    switch (cmd) {
      case command::kLineUp:
        line_up(p);
        break;
      case command::kLineDown:
        line_down(p);
        break;
      case command::kPageUp:
        page_up(p);
        break;
      case command::kPageDown:
        page_down(p);
        break;
      case command::kInsert:
        if (insert_booking(p)) return;
        break;
      case command::kDelete:
        delete_booking(p);
        break;
      case command::kLeave:
        if (leave_prompt(p)) return;
        break;
      case command::kHelp:
        key_help_window(p);
        break;
      default:
        break;
    }
  }
}

}  // namespace tb
