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

int print_help(Io io) { return not_yet(io, "--help"); }
int print_version(Io io) { return not_yet(io, "--version"); }

}  // namespace tb::cli
