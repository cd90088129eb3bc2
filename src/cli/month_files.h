#pragma once
// The month files named on the command line, read through the program's
// own reader over the same drives the full-screen program has.
#include <string>
#include <vector>

#include "cli/output.h"
#include "export/month_set.h"
#include "platform/command_platform.h"

namespace tb::cli {

// Why the drives do not reach a host file: missing, a folder, a dot file
// (DOS never sees such a name), or no drive left for its folder.
std::string unreachable(const std::string& host_path);

// Reads the named files in the order given. Writes one line to err for each
// file that cannot be read whole and returns false then; the others are in
// months either way.
bool read_named_months(CommandPlatform& plat, FileAccess& f, const std::vector<std::string>& files,
                       std::vector<LoadedMonth>& months, Output& err);

}  // namespace tb::cli
