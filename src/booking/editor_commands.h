#pragma once
// The command codes of the booking editor and the reading of one command.
#include "state/program.h"

namespace tb {

namespace command {
constexpr int kNone = 0;
constexpr int kExpense = 1;
constexpr int kIncome = 2;
constexpr int kLineUp = 3;
constexpr int kLineDown = 4;
constexpr int kPageUp = 5;
constexpr int kPageDown = 6;
constexpr int kInsert = 7;
constexpr int kDelete = 8;
constexpr int kLeave = 9;
constexpr int kHelp = 10;
}  // namespace command

// The command of a key string, command::kNone for a key without meaning.
int command_of_key(const Bytes& key);
// Shows the command marker in the cursor row and waits for a key that is a
// command; returns its code (1 to 10).
int read_editor_command(Program& p);

}  // namespace tb
