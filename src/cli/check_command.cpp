// --check: the months of a year checked against each other, the history of
// each in the change log beside it, and the statements' PDFs among them
// against the month files they name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "cli/commands.h"
#include "cli/month_files.h"
#include "export/log_history.h"
#include "export/pdf_subject.h"
#include "export/year_check.h"
#include "files/statement_source.h"
#include "platform/dosfs/dos_names.h"
#include "platform/dosfs/host_paths.h"
#include "platform/printer/printer.h"

namespace tb::cli {
namespace {

// A month file as a statement names it.
struct MonthState {
  std::string host;  // its name on the host
  std::string digest;
};

// Far larger than any statement the PDF maker draws.
constexpr size_t kLargestPdf = size_t{64} << 20;

// Reads a PDF whole; false when it cannot be read. Only a plain file is
// read: a folder, a FIFO or a device is never waited on or read from.
bool read_pdf(const std::string& file, std::string& bytes) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  bytes.clear();
  if (ok && st.st_size > 0 && static_cast<size_t>(st.st_size) <= kLargestPdf)
    bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    bytes.append(buffer, static_cast<size_t>(n));
    ok = bytes.size() <= kLargestPdf;
  }
  ::close(fd);
  return ok;
}

// The line of a statement's PDF: whether it was printed from one of the
// month files as it is now. Sets holds to false when not.
std::string pdf_line(const std::string& name, const std::string& pdf,
                     const std::vector<MonthState>& states, bool& holds) {
  std::string subject;
  StatementSource source;
  if (!pdf_subject(pdf, subject) || !parse_statement_source(subject, source)) {
    holds = false;
    return name + ": keine Quelle vermerkt";
  }
  for (const MonthState& s : states) {
    if (s.host != source.file) continue;
    if (s.digest == source.digest)
      return name + ": Abrechnung von " + source.file + " im jetzigen Stand";
    holds = false;
    return name + ": Abrechnung eines älteren Stands von " + source.file;
  }
  holds = false;
  return name + ": Abrechnung von " + source.file + ", keiner der geprüften Monatsdateien";
}

}  // namespace

int run_check(const Options& o, Io io) {
  CommandPlatform plat;
  FileAccess files{plat.fs};
  std::vector<std::string> month_files;
  std::vector<std::string> pdfs;
  for (const std::string& file : o.files) (names_pdf(file) ? pdfs : month_files).push_back(file);
  std::vector<LoadedMonth> months;
  MonthProofs proofs;
  std::vector<MonthState> states;
  auto prove = [&](const LoadedMonth& m, const Bytes& path) {
    // The file's bytes are read once for both, where the history read them.
    std::optional<Sha256Digest> digest = proofs.prove(plat, files, m, path);
    if (Sha256Digest d{}; !digest && file_digest(files, path, d) == 0) digest = d;
    states.push_back({file_name_of(plat.fs.host_path(path)), digest ? hex(*digest) : ""});
  };
  // The closings come from the log read for the history.
  const KnownClosings known = proofs.known_closings(plat, files);
  // A year with a file that cannot be read cannot be checked.
  bool readable =
      read_named_months(plat, files, month_files, months, io.err, Closings::kRead, prove, known);
  std::vector<std::string> pdf_bytes(pdfs.size());
  for (size_t i = 0; i < pdfs.size(); ++i) {
    if (read_pdf(pdfs[i], pdf_bytes[i])) continue;
    io.err << "tarumbello: " << shown(pdfs[i]) << ": " << unreachable(pdfs[i]) << "\n";
    readable = false;
  }
  if (!readable) return 2;
  YearCheck check = check_year(months, proofs.findings);
  for (size_t i = 0; i < pdfs.size(); ++i)
    check.report += pdf_line(shown(pdfs[i]), pdf_bytes[i], states, check.all_hold) + "\n";
  io.out << check.report;
  return check.all_hold ? 0 : 1;
}

}  // namespace tb::cli
