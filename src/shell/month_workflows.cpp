// The two month workflows of the main menu: a new month (typed, or carried
// over from the previous month's file) and an existing month. Both end in the
// booking editor and return to the restart loop once the month is saved.
#include <cstdint>
#include <string>

#include "booking/booking_screen.h"
#include "booking/editor.h"
#include "edit/line_editor.h"
#include "filedialog/month_dialog.h"
#include "files/picture.h"
#include "fkeys/fkey_window.h"
#include "platform/terminal/screen.h"
#include "shell/workflows.h"
#include "window/text.h"
#include "window/window.h"

namespace tb {
namespace {

constexpr int kFirmNameWidth = 31;
// What fits of a loaded month name and year text before the next label.
constexpr int kMonthNameRoom = 11;
constexpr int kYearRoom = 6;

// Where a header value is typed: its row and its first and last column.
struct HeaderField {
  int row, first, last;
};
constexpr HeaderField kFirmField{kFirmRow, kColFirm, kColFirm + kFirmNameWidth - 1};
constexpr HeaderField kPageField{kHeaderRow, kColPage + 1, kColPage + 3};
constexpr HeaderField kMonthField{kHeaderRow, kColMonth, kColMonth + 1};
constexpr HeaderField kYearField{kHeaderRow, kColYear, kColYear + 3};
constexpr HeaderField kOpeningField{kHeaderRow, kColOpening + 1, kColOpening + 8};

// One header field on the booking screen: blanked, then edited until the
// accept test takes it; a refused field is edited again from what it holds.
template <typename Accept>
Bytes edit_header_field(Console& con, const Palette& pal, const HeaderField& field,
                        CharClass char_class, Accept accept) {
  const auto [row, first, last] = field;
  Bytes text;
  for (;;) {
    print_at(con, row, first, Bytes(last - first + 1, ' '), pal.white, pal.blue);
    Bytes exit_keys;  // Enter alone
    line_editor(con.plat, {row, first, last, pal.white, pal.blue, char_class}, text, exit_keys, 1);
    if (accept(text)) return text;
  }
}

void enter_header(Program& p) {
  MonthRecord& m = p.month;
  const Palette& pal = p.pal;

  m.firm = edit_header_field(p, pal, kFirmField, CharClass::kText,
                             [](const Bytes& t) { return !t.empty(); });
  p.month_changed = true;

  Bytes page = edit_header_field(p, pal, kPageField, CharClass::kDigits,
                                 [](const Bytes& t) { return digits_value(t) > 0; });
  m.start_page = static_cast<int16_t>(digits_value(page));
  print_at(p, kHeaderRow, kColPage, picture("####", m.start_page), pal.white, pal.blue);

  Bytes month = edit_header_field(p, pal, kMonthField, CharClass::kDigits, [](const Bytes& t) {
    int64_t n = digits_value(t);
    return n >= 1 && n <= 12;
  });
  m.month_name = month_name(static_cast<int>(digits_value(month)));
  print_at(p, kHeaderRow, kColMonth, m.month_name, pal.white, pal.blue);

  m.year = edit_header_field(p, pal, kYearField, CharClass::kDigits,
                             [](const Bytes& t) { return t.size() == 4; });

  Bytes opening = edit_header_field(p, pal, kOpeningField, CharClass::kDigits,
                                    [](const Bytes& t) { return !t.empty(); });
  // The bookings a loaded month brought with it are dropped with the header
  // entry; none of their texts or days may turn up again in new bookings.
  clear_bookings(m);
  m.opening_balance = static_cast<int32_t>(digits_value(opening));
  print_at(p, kHeaderRow, kColOpening, picture("#######,.##", m.opening_balance), pal.white,
           pal.blue);

  p.editor = {.current = 1, .cursor_row = kFirstTableRow};
}

void show_header(Console& con, const Palette& pal, const MonthRecord& m) {
  print_at(con, kFirmRow, kColFirm, m.firm.substr(0, kFirmNameWidth), pal.white, pal.blue);
  print_at(con, kHeaderRow, kColPage, picture("####", page_shown(m)), pal.white, pal.blue);
  print_at(con, kHeaderRow, kColMonth, m.month_name.substr(0, kMonthNameRoom), pal.white, pal.blue);
  print_at(con, kHeaderRow, kColYear, m.year.substr(0, kYearRoom), pal.white, pal.blue);
  print_at(con, kHeaderRow, kColOpening, picture("#######,.##", m.opening_balance), pal.white,
           pal.blue);
}

// The previous-month question; true for "J" or "j".
bool wants_previous_month(Console& con, const Palette& pal) {
  open_window(con, {8, 20, 9, 40}, {pal.white, pal.magenta, 3, pal.window_style});
  print_centred_in_window(con, 2, cp("Wollen Sie die Endwerte des "), pal.white, pal.magenta);
  print_centred_in_window(con, 4, cp("Vormonats laden."), pal.white, pal.magenta);
  print_centred_in_window(con, 6, cp("[J/N]"), pal.white, pal.magenta);
  con.plat.beep();
  int answer = wait_key(con, cp("JjNn"));
  close_window(con);
  return answer <= 2;
}

// Where the editor starts: on the empty line below the last booking, or on
// booking 999 at the foot of the table when the month is full.
void set_start_position(Console& con, const Palette& pal, const MonthRecord& m,
                        EditorPosition& pos) {
  const int count = booking_count(m);
  if (count < kMaxBookings) {
    pos = {.current = count + 1, .cursor_row = kFirstTableRow};
    return;
  }
  pos = {.current = kMaxBookings, .cursor_row = kLastTableRow};
  draw_booking_rows(con, pal, m, kMaxBookings - (kLastTableRow - kFirstTableRow));
}

void enter_booking_screen(Program& p) {
  p.month_dir = p.plat.fs.full_dir(p.data_dir);
  draw_booking_screen(p, p.pal, p.version);
  draw_fkey_panel(p, p.pal, p.fkey_text);
  set_text_colour(p.scr, p.pal.white, p.pal.blue);
  if (p.month.start_page == 0) {
    enter_header(p);
  } else {
    show_header(p, p.pal, p.month);
    set_start_position(p, p.pal, p.month, p.editor);
  }
  run_booking_editor(p);
}

}  // namespace

void new_month_workflow(Program& p) {
  draw_selection_background(p, p.pal, cp("   Vormonat auswählen"), p.pal.white, p.pal.blue);
  if (wants_previous_month(p, p.pal)) {
    if (!choose_and_read_month(p)) return;
    advance_to_next_month(p.month);
  }
  enter_booking_screen(p);
}

void existing_month_workflow(Program& p) {
  draw_selection_background(p, p.pal, cp("   Vorhandenen Monat laden"), p.pal.white, p.pal.blue);
  if (!choose_and_read_month(p)) return;
  enter_booking_screen(p);
}

}  // namespace tb
