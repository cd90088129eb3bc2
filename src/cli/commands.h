#pragma once
// The commands of the command line, one file each. Every command writes its
// result to out and its messages (German, one line each) to err, and returns
// the exit status: 0 done, 1 failed, 2 wrong use. Whether out got its result
// is checked once for all of them, after the command.
#include "cli/options.h"
#include "cli/output.h"

namespace tb::cli {

// --export journal and datev: written, but the year check finds months
// missing between those given or not following each other.
constexpr int kExportedWithFindings = 3;

struct Io {
  Output& out;
  Output& err;
};

// Reads argv, runs the command it names (the full-screen program when it names
// none) and returns the exit status.
int run_command_line(int argc, char* const argv[], Io io);

int run_screen(const Options& o, Io io);      // the full-screen program
int print_help(Io io);                        // --help
int print_version(Io io);                     // --version
int run_pdf_filter(const Options& o, Io io);  // --pdf: printer job on stdin, PDF on stdout
int run_print(const Options& o, Io io);       // --print: month files to the printer
int run_export(const Options& o, Io io);      // --export csv|journal|datev
int run_check(const Options& o, Io io);       // --check: the year checked
int run_report(const Options& o, Io io);      // --report: the year report as a PDF
int run_log(const Options& o, Io io);         // --log: the change log
int run_lock(const Options& o, Io io);        // --lock: months closed for good
int print_info(const Options& o, Io io);      // --info: the folders, files and printer in use

}  // namespace tb::cli
