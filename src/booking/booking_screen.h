#pragma once
// The booking screen: title, header panel, the five-row booking table, the
// function-key panel frame and the status panel.
#include "files/month.h"
#include "state/editor_position.h"
#include "state/palette.h"
#include "window/window.h"

namespace tb {

constexpr int kFirstTableRow = 11;
constexpr int kLastTableRow = 15;

// Clears the screen and draws everything but the header values, the
// function-key list and the table contents; the title ends in the version.
void draw_booking_screen(Console& con, const Palette& pal, const Bytes& version);
// Redraws the five table rows, row r showing booking first + (r - 11).
void draw_booking_rows(Console& con, const Palette& pal, const MonthRecord& m, int first);
void blank_booking_row(Console& con, const Palette& pal, int row);
// Page of booking n at (6, 10).
void show_page_of_booking(Console& con, const Palette& pal, const MonthRecord& m, int n);
void show_status(Console& con, const Palette& pal, const Bytes& text);  // centred on row 24
void clear_status(Console& con, const Palette& pal);                    // 70 blanks centred
// The booking in the table's first row.
int top_booking(const EditorPosition& pos);

// The number cell of a table row: booking n with "#### ", or 5 blanks when
// the row is the empty line below the last booking.
void show_booking_number(Console& con, const Palette& pal, const MonthRecord& m, int row, int n);
void show_command_marker(Console& con, const Palette& pal, int row);

}  // namespace tb
