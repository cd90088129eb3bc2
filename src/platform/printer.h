#pragma once
// Where printouts go. Every printout is one job, delivered whole to the printer
// destination: by default appended to LPT1.PRN in the directory current at
// program start, so nothing printed earlier is lost.
#include <string>
#include <string_view>

namespace tb {

// destination: "" for LPT1.PRN in start_dir; a file path (a relative one is
// taken from start_dir), appended to; or "|command", run by /bin/sh -c with
// the job on its standard input (its own output is discarded, so it cannot
// disturb the screen). The job's bytes go out exactly as given.
// Returns 0; 24 when the destination cannot be opened (or the command cannot
// be started or is not found); 57 when a write fails or the command ends with
// another status than 0.
int deliver_print_job(const std::string& destination, const std::string& start_dir,
                      std::string_view job);

}  // namespace tb
