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
#include "platform/terminal/keys.h"
#include "window/text.h"

namespace tb {
namespace {

constexpr int kTextWidth = kTextCell.width;
constexpr int kLastDay = 31;

// Where a value is typed in the cursor row: its first and last column,
// inside its cell.
struct FieldColumns {
  int first;
  int last;
};
constexpr FieldColumns kIncomeField{9, 16};
constexpr FieldColumns kExpenseField{22, 29};
constexpr FieldColumns kAccountField{32, 38};
constexpr FieldColumns kDayField{54, 55};
constexpr FieldColumns kTextField{59, 78};

// A field of the cursor row, light grey on black as the table.
EditField booking_field(const Palette& pal, int row, const FieldColumns& cols, CharClass chars) {
  return {row, cols.first, cols.last, pal.light_grey, pal.black, chars};
}

// Edits a digits-only field of the cursor row, ended by Enter. An empty text
// keeps what stands in the field.
Bytes edit_digits(Console& con, const Palette& pal, int row, const FieldColumns& cols, Bytes text) {
  Bytes keys;
  line_editor(con.plat, booking_field(pal, row, cols, CharClass::kDigits), text, keys, 1);
  return text;
}

int32_t enter_amount(Console& con, const Palette& pal, int row, bool income) {
  const FieldColumns& cols = income ? kIncomeField : kExpenseField;
  Bytes field;
  int64_t value = 0;
  do {
    field = edit_digits(con, pal, row, cols, field);
    value = digits_value(field);
  } while (value <= 0);
  print_cell(con, pal, row, income ? kIncomeCell : kExpenseCell, picture("######,.##", value));
  return static_cast<int32_t>(income ? value : -value);
}

int32_t enter_account(Console& con, const Palette& pal, int row) {
  int64_t value = digits_value(edit_digits(con, pal, row, kAccountField, ""));
  if (value > 0) print_cell(con, pal, row, kAccountCell, picture("#######", value));
  return static_cast<int32_t>(value);
}

// day_before: the day of the booking above, which an empty field takes over
// (0 for the first booking).
int16_t enter_day(Console& con, const Palette& pal, int row, int day_before) {
  for (;;) {
    int64_t day = digits_value(edit_digits(con, pal, row, kDayField, ""));
    if (day > kLastDay) continue;
    if (day == 0) day = day_before;
    // A loaded month may hold a day out of range above; it is not taken over.
    if (day < 1 || day > kLastDay) continue;
    print_cell(con, pal, row, kDayCell, picture("##", day));
    return static_cast<int16_t>(day);
  }
}

void enter_text(Program& p) {
  Bytes& text = booking_numbered(p.month, p.editor.current).text;
  int row = p.editor.cursor_row;
  const EditField field = booking_field(p.pal, row, kTextField, CharClass::kText);
  show_status(p, p.pal, booking_text::kStatusText);
  for (;;) {
    Bytes edited = text.substr(0, kTextWidth);
    Bytes keys = p.editor_exit_keys;
    int start = std::min(static_cast<int>(edited.size()) + 1, kTextWidth);
    line_editor(p.plat, field, edited, keys, start);
    text = edited;
    if (keys == key::kEsc) {
      print_cell(p, p.pal, row, kTextCell, Bytes(kTextWidth, ' '));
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
    print_cell(p, p.pal, row, kTextCell, text);
    if (complete) return;
  }
}

}  // namespace

void recompute_balances(Console& con, const Palette& pal, MonthRecord& m, EditorPosition& pos) {
  pos.balance_error = false;
  // From the current booking on: bookings[current - 1].
  if (const auto refused = update_running_balances(m, static_cast<size_t>(pos.current - 1))) {
    m.bookings[*refused].balance = 0;
    pos.balance_error = true;
    return;
  }
  draw_booking_rows(con, pal, m, top_booking(pos));
}

EntryResult booking_entry(Program& p, EditorCommand kind) {
  const Palette& pal = p.pal;
  MonthRecord& m = p.month;
  EditorPosition& pos = p.editor;
  int row = pos.cursor_row;
  int n = pos.current;
  clear_status(p, pal);
  bool appended = n > booking_count(m);
  if (appended) m.bookings.emplace_back();
  blank_booking_row(p, pal, row);
  print_cell(p, pal, row, kNumberCell, picture("#### ", n));

  booking_numbered(m, n).amount = enter_amount(p, pal, row, kind == EditorCommand::kIncome);
  p.month_changed = true;
  booking_numbered(m, n).account = enter_account(p, pal, row);
  recompute_balances(p, pal, m, pos);
  if (pos.balance_error) {
    if (appended) m.bookings.pop_back();  // dropped again
    blank_booking_row(p, pal, row);
    return EntryResult::kRefused;
  }

  booking_numbered(m, n).day = enter_day(p, pal, row, n > 1 ? booking_numbered(m, n - 1).day : 0);
  enter_text(p);

  clear_status(p, pal);
  if (n == kMaxBookings && leave_prompt(p)) return EntryResult::kSaved;
  line_down(p, pal, m, pos);
  return EntryResult::kBooked;
}

}  // namespace tb
