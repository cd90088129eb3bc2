// Commands whose rooms are still being built: each answers plainly that it
// is not there yet. Every one moves to its own file when it is built.
#include <ostream>

#include "cli/commands.h"

namespace tb::cli {
namespace {
int not_yet(Io io, const char* what) {
  io.err << "tarumbello: " << what << " ist noch nicht eingebaut\n";
  return 1;
}
}  // namespace

int run_pdf_filter(const Options&, Io io) { return not_yet(io, "--pdf"); }
int run_print(const Options&, Io io) { return not_yet(io, "--print"); }
int run_export(const Options&, Io io) { return not_yet(io, "--export"); }
int run_check(const Options&, Io io) { return not_yet(io, "--check"); }
int run_log(const Options&, Io io) { return not_yet(io, "--log"); }

}  // namespace tb::cli
