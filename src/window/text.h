#pragma once
// Screen text helpers: text at a position, centred, relative to the top
// window, in its frame, and the single-key wait.
#include "platform/cp437/cp437.h"

namespace tb {

struct Console;

// Start column of a text centred between first and last (both included); a
// half goes to the even column.
int centre_column(int first, int last, int length);

void print_at(Console& con, int row, int col, const Bytes& text, int fg, int bg);
void print_centred(Console& con, int row, int first, int last, const Bytes& text, int fg, int bg);
void print_in_window(Console& con, int wrow, int wcol, const Bytes& text, int fg, int bg);
void print_centred_in_window(Console& con, int wrow, const Bytes& text, int fg, int bg);
void border_text(Console& con, int position, const Bytes& text, int fg, int bg);

// Waits for a key of the key list; returns its 1-based position in the list.
int wait_key(Console& con, const Bytes& keys);

}  // namespace tb
