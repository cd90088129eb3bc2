#pragma once
// The booking screen: title, header panel, the five-row booking table, the
// function-key panel frame and the status panel.
#include "state/program.h"

namespace tb {

constexpr int kFirstTableRow = 11;
constexpr int kLastTableRow = 15;

// Clears the screen and draws everything but the header values, the
// function-key list and the table contents.
void draw_booking_screen(Program& p);
// Redraws the five table rows, row r showing booking first + (r - 11).
void draw_booking_rows(Program& p, int first);
void blank_booking_row(Program& p, int row);
// Page of the current booking at (6, 10).
void show_page_number(Program& p);
// Page of booking n at (6, 10).
void show_page_of_booking(Program& p, int n);
void show_status(Program& p, const Bytes& text);  // centred on row 24
void clear_status(Program& p);                    // 70 blanks centred
int top_booking(const Program& p);

// The number cell of a table row: booking n with "#### ", or 5 blanks when
// the row is the empty line below the last booking.
void show_booking_number(Program& p, int row, int n);
void show_command_marker(Program& p);

}  // namespace tb
