/*
 * Gathers the printer settings for one command, then runs that command's work on a platform built
 * from them, turning what is thrown on the way into a message and an exit status.
 */
#include "cli/command_printer.h"

#include <cstdlib>
#include <exception>

#include "platform/error.h"
#include "platform/error_text.h"
#include "platform/host.h"

namespace tb::cli {

PrinterSettings command_printer(const Options& o) {
  PrinterSettings printer;
  printer.destination = o.output;
  // The variable counts only when -o left the destination empty; with neither set, it stays empty.
  if (const char* set = std::getenv("TARUMBELLO_PRINTER"); printer.destination.empty() && set)
    printer.destination = set;
  printer.start_dir = host_cwd();
  printer.pdf_renderer = find_pdf_renderer();
  printer.program_dir = program_dir();
  return printer;
}

int with_command_printer(const PrinterSettings& printer, Io io,
                         const std::function<int(CommandPlatform&)>& work) {
  try {
    // Built inside the try, so that an exception from the constructor also ends in a status.
    CommandPlatform plat(printer);
    plat.note_end_signals();
    return work(plat);
  } catch (const Terminated& t) {
    // Signal 15 (SIGTERM) gives 143, without a message.
    return 128 + t.signal;
  } catch (const SystemError& e) {
    io.err << "tarumbello: System Fehler " << e.number << ": " << cause_of(e) << "\n";
  } catch (const std::exception& e) {
    io.err << "tarumbello: " << e.what() << "\n";
  }
  return 1;
}

}  // namespace tb::cli
