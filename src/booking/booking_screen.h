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

// The header panel: the firm's row and the row of page, month, year and
// opening balance, with the columns their values are shown at.
constexpr int kFirmRow = 4;
constexpr int kHeaderRow = 6;
constexpr int kColFirm = 27;
constexpr int kColPage = 10;
constexpr int kColMonth = 23;
constexpr int kColYear = 40;
constexpr int kColOpening = 61;

// A cell of the table rows: the column it is written at and its width (the
// bars of the frame stay between the cells).
struct TableCell {
  int col;
  int width;
};
inline constexpr TableCell kNumberCell{2, 5};
inline constexpr TableCell kIncomeCell{8, 10};
inline constexpr TableCell kExpenseCell{20, 10};
inline constexpr TableCell kAccountCell{32, 7};
inline constexpr TableCell kBalanceCell{41, 10};
inline constexpr TableCell kDayCell{54, 2};
inline constexpr TableCell kTextCell{59, 20};

// Clears the screen and draws everything but the header values, the
// function-key list and the table contents; the title ends in the version.
void draw_booking_screen(Console& con, const Palette& pal, const Bytes& version);
// A text in a cell of table row `row`, in the table's light grey on black.
void print_cell(Console& con, const Palette& pal, int row, const TableCell& cell,
                const Bytes& text);
// Redraws the five table rows, row r showing booking first + (r - 11).
void draw_booking_rows(Console& con, const Palette& pal, const MonthRecord& m, int first);
void blank_booking_row(Console& con, const Palette& pal, int row);
// Page of booking n in the header panel.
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
