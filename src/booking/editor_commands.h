#pragma once
// The command codes of the booking editor and the reading of one command.
#include "state/palette.h"
#include "window/window.h"

namespace tb {

enum class EditorCommand {
  kNone,
  kExpense,
  kIncome,
  kLineUp,
  kLineDown,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kLeave,
  kHelp,
};

// The command of a key string, EditorCommand::kNone for a key without meaning.
EditorCommand command_of_key(const Bytes& key);
// Shows the command marker in the cursor row and waits for a key that is a
// command; returns it (never kNone).
EditorCommand read_editor_command(Console& con, const Palette& pal, int cursor_row);

}  // namespace tb
