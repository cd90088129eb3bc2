// --pdf: the printer filter. The process becomes tarumbello-pdf, which reads
// the job on this standard input and writes the PDF on this standard output.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "platform/host.h"
#include "platform/system_reason.h"

namespace tb::cli {

int run_pdf_filter(const Options& o, Io io) {
  // A PDF is binary: on a terminal it would only garble the screen.
  if (::isatty(STDOUT_FILENO)) {
    io.err << "tarumbello: --pdf schreibt ein PDF, die Standardausgabe ist aber ein Terminal "
              "(umleiten: > DATEI.pdf)\n";
    return 2;
  }
  const std::string renderer = find_pdf_renderer();
  if (renderer.empty()) {
    io.err << "tarumbello: das Programm tarumbello-pdf ist nicht installiert\n";
    return 1;
  }
  // A print command of the program finds the job's title in its environment.
  std::string title = o.title;
  if (const char* given = std::getenv("TARUMBELLO_TITLE"); title.empty() && given) title = given;
  // Named as this program, so that its messages start with "tarumbello:" as
  // those of every other command.
  std::vector<std::string> args = {"tarumbello"};
  if (!title.empty()) args.insert(args.end(), {"--title", title});
  // And the month file it was printed from.
  if (const char* source = std::getenv("TARUMBELLO_SOURCE"); source && *source)
    args.insert(args.end(), {"--subject", source});
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  io.out.flush();
  ::execv(renderer.c_str(), argv.data());
  io.err << "tarumbello: " << shown(renderer) << " nicht zu starten: " << system_reason(errno)
         << "\n";
  return 1;
}

}  // namespace tb::cli
