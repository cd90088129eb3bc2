// tarumbello-pdf: one printer job on standard input, its PDF on standard
// output. A program of its own, so that cairo and its libraries are loaded
// only while a PDF is made, never into the full-screen program.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "pdf/font.h"
#include "pdf/pdf_document.h"
#include "pdf/printer_model.h"
#include "pdf/report_data.h"
#include "pdf/report_pdf.h"
#include "platform/system_reason.h"

namespace {

// A statement of 999 bookings is about 100 kB; a job this large is none.
constexpr size_t kMaxJobBytes = 4 << 20;

// The name its messages start with: the one it was started under, so that
// `tarumbello --pdf` (which starts it as "tarumbello") speaks as the program.
std::string name_of(int argc, char* argv[]) {
  if (argc < 1 || !argv[0] || !*argv[0]) return "tarumbello-pdf";
  const std::string_view called = argv[0];
  return std::string(called.substr(called.rfind('/') + 1));
}

// Reads standard input to its end; false when it holds more than max bytes.
// A read that failed (standard input closed, a folder) leaves its errno in
// read_error.
bool read_job(std::string& job, size_t max, int& read_error) {
  char buffer[1 << 16];
  size_t n;
  errno = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
    if (job.size() + n > max) return false;
    job.append(buffer, n);
  }
  read_error = std::ferror(stdin) ? (errno ? errno : EIO) : 0;
  return true;
}

// Standard output as the PDF goes out: the first failed write is kept, so
// that no later success (a buffer that stdio dropped, a cairo that carries
// on) can hide it.
struct PdfOutput {
  int error = 0;  // errno of the first failure, EIO where none was given

  bool write(std::string_view bytes) {
    if (error) return false;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::ferror(stdout))
      error = errno ? errno : EIO;
    return !error;
  }
  // The rest out of the buffer and the file closed: a full disk or a file
  // size limit may show only here.
  bool finish() {
    errno = 0;
    if (!error && (std::fflush(stdout) != 0 || std::ferror(stdout))) error = errno ? errno : EIO;
    errno = 0;
    if (std::fclose(stdout) != 0 && !error) error = errno ? errno : EIO;
    return !error;
  }
};

// The year report of tarumbello --report: its figures in, its PDF out.
template <typename Fail>
int render_report(const std::string& figures, const tb::PdfInfo& info, Fail fail) {
  tb::ReportData data;
  if (std::string error = tb::parse_report_data(figures, data); !error.empty()) return fail(error);
  PdfOutput out;
  std::string error =
      tb::write_report_pdf(data, info, [&](std::string_view bytes) { return out.write(bytes); });
  if (!out.finish())
    return fail("PDF konnte nicht geschrieben werden: " + tb::system_reason(out.error));
  return error.empty() ? 0 : fail(error);
}

int render(int argc, char* argv[], const std::string& name) {
  auto fail = [&](const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), message.c_str());
    return 1;
  };
  tb::PdfInfo info{"Kassenabrechnung", "tarumbello"};
  bool report = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if ((arg == "--title" || arg == "--creator" || arg == "--subject") && i + 1 < argc) {
      (arg == "--title"     ? info.title
       : arg == "--creator" ? info.creator
                            : info.subject) = argv[++i];
    } else if (arg == "--report") {
      report = true;
    } else {
      std::fprintf(stderr,
                   "Aufruf: %s [--report] [--title TITEL] [--creator PROGRAMM] [--subject QUELLE] "
                   "< JOB > PDF\n",
                   name.c_str());
      return 2;
    }
  }
  std::string job;
  int read_error = 0;
  if (!read_job(job, kMaxJobBytes, read_error)) return fail("Druckauftrag größer als 4 MB");
  if (read_error) return fail("Druckauftrag nicht lesbar: " + tb::system_reason(read_error));
  if (report) return render_report(job, info, fail);
  // The limits first, keeping no page; then the PDF, drawn page by page, so
  // that one page is held at a time.
  const tb::PrintedJob checked = tb::printed_pages(job, [](tb::PrintedPage&&) {});
  if (checked.page_too_full)
    return fail("Druckauftrag mit mehr als " + std::to_string(tb::kMaxCharactersPerPage) +
                " verschiedenen Zeichen auf einer Seite");
  if (!checked.complete)
    return fail("Druckauftrag mit mehr als " + std::to_string(tb::kMaxPages) + " Seiten");
  PdfOutput out;
  std::string error = tb::write_pdf([&](const tb::PageSink& draw) { tb::printed_pages(job, draw); },
                                    info, [&](std::string_view bytes) { return out.write(bytes); });
  const bool written = out.finish();
  if (!written) return fail("PDF konnte nicht geschrieben werden: " + tb::system_reason(out.error));
  return error.empty() ? 0 : fail(error);
}

}  // namespace

int main(int argc, char* argv[]) {
  const int status = render(argc, argv, name_of(argc, argv));
  tb::release_font_caches();
  return status;
}
