#include "booking/entry.h"

#include <algorithm>

#include "booking/booking_screen.h"
#include "booking/booking_texts.h"
#include "booking/editor_commands.h"
#include "booking/help.h"
#include "booking/movement.h"
#include "edit/line_editor.h"
#include "files/picture.h"
#include "fkeys/fkey_window.h"
#include "platform/keys.h"
#include "window/text.h"

namespace tb {
namespace {

constexpr int kTextWidth = 20;
constexpr int kLastDay = 31;

// A field of the cursor row, light grey on black as the table.
EditField booking_field(const Program& p, int first, int last, CharClass chars) {
  return {p.editor.cursor_row, first, last, p.pal.light_grey, p.pal.black, chars};
}

// Edits a digits-only field of the cursor row, ended by Enter. An empty text
// keeps what stands in the field.
Bytes edit_digits(Program& p, int first, int last, Bytes text) {
  Bytes keys;
  line_editor(p.plat, booking_field(p, first, last, CharClass::kDigits), text, keys, 1);
  return text;
}

int32_t enter_amount(Program& p, bool income) {
  int first = income ? 9 : 22;
  Bytes field;
  int64_t value = 0;
  do {
    field = edit_digits(p, first, first + 7, field);
    value = digits_value(field);
  } while (value <= 0);
  print_at(p, p.editor.cursor_row, income ? 8 : 20, picture("######,.##", value), p.pal.light_grey,
           p.pal.black);
  return static_cast<int32_t>(income ? value : -value);
}

int32_t enter_account(Program& p) {
  int64_t value = digits_value(edit_digits(p, 32, 38, ""));
  if (value > 0)
    print_at(p, p.editor.cursor_row, 32, picture("#######", value), p.pal.light_grey, p.pal.black);
  return static_cast<int32_t>(value);
}

int16_t enter_day(Program& p) {
  const MonthRecord& m = p.month;
  const EditorPosition& pos = p.editor;
  for (;;) {
    int64_t day = digits_value(edit_digits(p, 54, 55, ""));
    if (day > kLastDay) continue;
    if (day == 0 && pos.current > 1) day = booking_numbered(m, pos.current - 1).day;
    // A loaded month may hold a day out of range above; it is not taken over.
    if (day < 1 || day > kLastDay) continue;
    print_at(p, pos.cursor_row, 54, picture("##", day), p.pal.light_grey, p.pal.black);
    return static_cast<int16_t>(day);
  }
}

void enter_text(Program& p) {
  Bytes& text = booking_numbered(p.month, p.editor.current).text;
  int row = p.editor.cursor_row;
  const EditField field = booking_field(p, 59, 78, CharClass::kText);
  show_status(p, booking_text::kStatusText);
  for (;;) {
    Bytes edited = text.substr(0, kTextWidth);
    Bytes keys = p.editor_exit_keys;
    int start = std::min(static_cast<int>(edited.size()) + 1, kTextWidth);
    line_editor(p.plat, field, edited, keys, start);
    text = edited;
    if (keys == key::kEsc) {
      print_at(p, row, 59, Bytes(kTextWidth, ' '), p.pal.light_grey, p.pal.black);
      text.clear();
      continue;
    }
    int fkey = function_key(keys);
    if (fkey == 10) {
      function_key_window(p);
      continue;
    }
    if (fkey == 0) return;  // Enter
    const Bytes& insert = p.fkey_text[static_cast<size_t>(fkey - 1)];
    // A text ending in "*" is a whole booking text: it also ends the entry.
    bool complete = !insert.empty() && insert.back() == '*';
    text.append(insert, 0, complete ? insert.size() - 1 : insert.size());
    if (text.size() > static_cast<size_t>(kTextWidth)) text.resize(static_cast<size_t>(kTextWidth));
    print_at(p, row, 59, text, p.pal.light_grey, p.pal.black);
    if (complete) return;
  }
}

}  // namespace

void recompute_balances(Program& p) {
  MonthRecord& m = p.month;
  EditorPosition& pos = p.editor;
  pos.balance_error = false;
  // From the current booking on: bookings[current - 1].
  if (const auto refused = update_running_balances(m, static_cast<size_t>(pos.current - 1))) {
    m.bookings[*refused].balance = 0;
    pos.balance_error = true;
    return;
  }
  draw_booking_rows(p, top_booking(p));
}

EntryResult booking_entry(Program& p, EditorCommand kind) {
  MonthRecord& m = p.month;
  const EditorPosition& pos = p.editor;
  int row = pos.cursor_row;
  int n = pos.current;
  clear_status(p);
  bool appended = n > booking_count(m);
  if (appended) m.bookings.emplace_back();
  blank_booking_row(p, row);
  print_at(p, row, 2, picture("#### ", n), p.pal.light_grey, p.pal.black);

  booking_numbered(m, n).amount = enter_amount(p, kind == EditorCommand::kIncome);
  p.month_changed = true;
  booking_numbered(m, n).account = enter_account(p);
  recompute_balances(p);
  if (pos.balance_error) {
    if (appended) m.bookings.pop_back();  // dropped again
    blank_booking_row(p, row);
    return EntryResult::kRefused;
  }

  booking_numbered(m, n).day = enter_day(p);
  enter_text(p);

  clear_status(p);
  if (n == kMaxBookings && leave_prompt(p)) return EntryResult::kSaved;
  line_down(p);
  return EntryResult::kBooked;
}

}  // namespace tb
