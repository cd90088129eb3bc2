#pragma once
// What the commands that print share (--print, --report): the destination
// of this call, and the platform that delivers the jobs, with the signals
// and system errors said as every command says them.
#include <functional>

#include "cli/commands.h"
#include "platform/command_platform.h"

namespace tb::cli {

// -o DEST, else TARUMBELLO_PRINTER, from the current folder, with the PDF
// maker and the program's own folder for a print command.
PrinterSettings command_printer(const Options& o);

// Runs work on a command platform that delivers to printer, the ending
// signals noted; its status, 128 + a signal that ended a delivery, or 1
// after a system error, named in err.
int with_command_printer(const PrinterSettings& printer, Io io,
                         const std::function<int(CommandPlatform&)>& work);

}  // namespace tb::cli
