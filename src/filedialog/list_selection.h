#pragma once
// Moving the selection bar through the dialog's list: ten rows (window rows 4
// to 13) show the entries first .. first + 9; the bar stands on one of them.
// The movement itself is a pure function of the position and the last entry.
#include "filedialog/dialog_frame.h"
#include "filedialog/entry_list.h"

namespace tb {

struct Console;

constexpr int kListFirstRow = 4;
constexpr int kListLastRow = 13;

struct ListPosition {
  int first = 1;            // number of the entry on the list's first row
  int bar = kListFirstRow;  // window row of the bar
  bool operator==(const ListPosition&) const = default;
};

// Number of the entry under the bar.
inline int entry_under_bar(const ListPosition& pos) { return pos.first + pos.bar - kListFirstRow; }

// One line up or down; last is the number of the last entry. Nine lines are
// the one-line step done nine times.
ListPosition line_up(ListPosition pos);
ListPosition line_down(ListPosition pos, int last);

// The keys of the list, recognised by the whole key or its last character.
enum class ListKey { kNone, kUp, kDown, kPageUp, kPageDown, kPick, kCancel };
ListKey classify_list_key(const Bytes& key);

// Lets the user move through the ordered entries and pick one: returns the
// entry under the bar on Enter, the empty text on Esc.
Bytes select_from_list(Console& con, const EntryList& entries, const DialogColours& c);

}  // namespace tb
