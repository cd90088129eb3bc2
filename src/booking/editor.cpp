#include "booking/editor.h"

#include <algorithm>

#include "booking/booking_screen.h"
#include "booking/booking_texts.h"
#include "booking/editor_commands.h"
#include "booking/entry.h"
#include "booking/help.h"
#include "booking/insert_delete.h"
#include "booking/movement.h"
#include "platform/terminal/keys.h"

namespace tb {
namespace {

// The month workflow sets a valid position; a month read from a damaged file
// must still not put the cursor outside the table or the record.
void settle_position(EditorPosition& pos, const MonthRecord& m) {
  const int last = std::min(booking_count(m) + 1, kMaxBookings);
  pos.current = std::clamp(pos.current, 1, last);
  pos.cursor_row = std::clamp(pos.cursor_row, kFirstTableRow,
                              std::min(kLastTableRow, kFirstTableRow + pos.current - 1));
}

}  // namespace

EditorCommand command_of_key(const Bytes& key) {
  if (key.empty()) return EditorCommand::kNone;
  if (key == "-") return EditorCommand::kExpense;
  if (key == "+") return EditorCommand::kIncome;
  if (key[0] == 27) return EditorCommand::kLeave;
  if (function_key(key) == 1) return EditorCommand::kHelp;
  // The keypad's digits count with Num Lock on, the cursor keys by their last
  // character: the typed capitals H P I Q R S act like them.
  switch (keypad_cursor_key(key)) {
    case CursorKey::kUp:
      return EditorCommand::kLineUp;
    case CursorKey::kDown:
      return EditorCommand::kLineDown;
    case CursorKey::kPageUp:
      return EditorCommand::kPageUp;
    case CursorKey::kPageDown:
      return EditorCommand::kPageDown;
    case CursorKey::kInsert:
      return EditorCommand::kInsert;
    case CursorKey::kDelete:
      return EditorCommand::kDelete;
    default:
      return EditorCommand::kNone;
  }
}

EditorCommand read_editor_command(Console& con, const Palette& pal, int cursor_row) {
  show_command_marker(con, pal, cursor_row);
  for (;;) {
    EditorCommand cmd = command_of_key(con.plat.poll_key());
    if (cmd != EditorCommand::kNone) return cmd;
  }
}

void run_booking_editor(Program& p) {
  const Palette& pal = p.pal;
  MonthRecord& m = p.month;
  EditorPosition& pos = p.editor;
  settle_position(pos, m);
  draw_booking_rows(p, pal, m, top_booking(pos));
  for (;;) {
    show_status(p, pal, booking_text::kStatusCommand);
    EditorCommand cmd = read_editor_command(p, pal, pos.cursor_row);
    if (cmd == EditorCommand::kExpense || cmd == EditorCommand::kIncome) {
      if (booking_entry(p, cmd) == EntryResult::kSaved) return;
      continue;
    }
    // The balance lock: after a refused booking only "+" and "-" count.
    if (pos.balance_error) continue;
    switch (cmd) {
      case EditorCommand::kLineUp:
        line_up(p, pal, m, pos);
        break;
      case EditorCommand::kLineDown:
        line_down(p, pal, m, pos);
        break;
      case EditorCommand::kPageUp:
        page_up(p, pal, m, pos);
        break;
      case EditorCommand::kPageDown:
        page_down(p, pal, m, pos);
        break;
      case EditorCommand::kInsert:
        if (insert_booking(p)) return;
        break;
      case EditorCommand::kDelete:
        if (delete_booking(p, pal, m, pos)) p.month_changed = true;
        break;
      case EditorCommand::kLeave:
        if (leave_prompt(p)) return;
        break;
      case EditorCommand::kHelp:
        key_help_window(p, pal);
        break;
      default:
        break;
    }
  }
}

}  // namespace tb
