/*
 * Shows ten entries at a time and moves a bar over them until Enter or Esc. Each key is
 * classified, line_up or line_down works out the new position without touching the screen, and
 * show_move redraws what differs between the old position and the new one.
 */
#include "filedialog/list_selection.h"

#include "platform/terminal/keys.h"
#include "platform/terminal/screen.h"
#include "window/text.h"
#include "window/window.h"

namespace tb {
namespace {

constexpr int kEntryColumn = 8;
constexpr int kEntryWidth = 13;
// The bar covers columns 7 to 21, one more on each side than the entry text in 8 to 20.
constexpr int kBarColumn = 7;
constexpr int kBarWidth = 15;
// One less than the ten rows shown, so a page step keeps one entry in view.
constexpr int kPageLines = 9;

void show_entries(Console& con, const EntryList& entries, int first, const DialogColours& c) {
  const Bytes blank(kEntryWidth, ' ');
  for (int row = kListFirstRow; row <= kListLastRow; ++row) {
    int n = first + row - kListFirstRow;
    if (n > static_cast<int>(entries.size()) || n > kMaxEntries) break;
    // Wipes what a longer name left behind in this row.
    print_in_window(con, row, kEntryColumn, blank, c.text, c.field);
    print_in_window(con, row, kEntryColumn, entries[n - 1], c.text, c.field);
  }
}

// The bar is the row's own characters written again in other colours.
void paint_bar(Console& con, int row, int fg, int bg) {
  // read_char takes screen positions, print_in_window those of the window, hence the window's
  // corner is added for reading alone.
  const WindowRecord& w = top_window(con);
  Bytes cells;
  for (int i = 0; i < kBarWidth; ++i)
    cells += static_cast<char>(read_char(con.scr, w.top + row, w.left + kBarColumn + i));
  print_in_window(con, row, kBarColumn, cells, fg, bg);
}

void draw_bar(Console& con, int row, const DialogColours& c) {
  paint_bar(con, row, c.bar_text, c.bar);
}
void remove_bar(Console& con, int row, const DialogColours& c) {
  paint_bar(con, row, c.text, c.field);
}

// Shows the step from one position to the next.
void show_move(Console& con, const EntryList& entries, const ListPosition& from,
               const ListPosition& to, const DialogColours& c) {
  // The list scrolls only with the bar on its first or last row, and the bar stays on that row.
  // The old bar therefore needs no removal, just a repaint over the new entry.
  if (to.first != from.first) {
    show_entries(con, entries, to.first, c);
    draw_bar(con, to.bar, c);
  } else if (to.bar != from.bar) {
    remove_bar(con, from.bar, c);
    draw_bar(con, to.bar, c);
  }
}

Bytes next_key(Console& con) {
  // Keys typed ahead while the list was being drawn are not taken as answers.
  while (con.plat.key_waiting()) con.plat.poll_key();
  return con.plat.next_key();
}

}  // namespace

ListPosition line_up(ListPosition pos) {
  if (pos.bar > kListFirstRow) {
    --pos.bar;
  } else if (pos.first > 1) {
    --pos.first;
    pos.bar = kListFirstRow;
  }
  return pos;
}

ListPosition line_down(ListPosition pos, int last) {
  if (pos.bar < kListLastRow && entry_under_bar(pos) < last) {
    // With 12 entries and the bar on row 13, first goes from 1 to 2 and then to 3; there 3 + 9 is
    // no longer below 12, and the position stays.
    ++pos.bar;
  } else if (pos.first + (kListLastRow - kListFirstRow) < last) {
    ++pos.first;
    pos.bar = kListLastRow;
  }
  return pos;
}

ListKey classify_list_key(const Bytes& key) {
  switch (keypad_cursor_key(key)) {
    case CursorKey::kUp:
      return ListKey::kUp;
    case CursorKey::kDown:
      return ListKey::kDown;
    case CursorKey::kPageUp:
      return ListKey::kPageUp;
    case CursorKey::kPageDown:
      return ListKey::kPageDown;
    default:
      break;
  }
  if (key == key::kEnter) return ListKey::kPick;
  if (key == key::kEsc) return ListKey::kCancel;
  return ListKey::kNone;
}

Bytes select_from_list(Console& con, const EntryList& entries, const DialogColours& c) {
  const int last = static_cast<int>(entries.size());
  ListPosition pos;
  show_entries(con, entries, pos.first, c);
  draw_bar(con, pos.bar, c);
  for (;;) {
    ListKey k = classify_list_key(next_key(con));
    int steps = k == ListKey::kPageUp || k == ListKey::kPageDown ? kPageLines : 1;
    switch (k) {
      case ListKey::kUp:
      case ListKey::kPageUp:
        // A page is drawn line by line. At the end of the list the remaining steps return the same
        // position, and show_move draws nothing for them.
        for (int i = 0; i < steps; ++i) {
          ListPosition to = line_up(pos);
          show_move(con, entries, pos, to, c);
          pos = to;
        }
        break;
      case ListKey::kDown:
      case ListKey::kPageDown:
        for (int i = 0; i < steps; ++i) {
          ListPosition to = line_down(pos, last);
          show_move(con, entries, pos, to, c);
          pos = to;
        }
        break;
      case ListKey::kPick: {
        // In an empty list the bar still stands on number 1, which is past last, so Enter returns
        // the empty text as Esc does.
        int n = entry_under_bar(pos);
        return n >= 1 && n <= last ? entries[n - 1] : Bytes{};
      }
      case ListKey::kCancel:
        return {};
      case ListKey::kNone:
        break;
    }
  }
}

}  // namespace tb
