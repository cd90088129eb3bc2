// tarumbello-pdf: one printer job on standard input, its PDF on standard
// output. A program of its own, so that cairo and its libraries are loaded
// only while a PDF is made, never into the full-screen program.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "pdf/font.h"
#include "pdf/pdf_document.h"
#include "pdf/printer_model.h"

namespace {

// A statement of 999 bookings is about 100 kB; a job this large is none.
constexpr size_t kMaxJobBytes = 4 << 20;

const char kUsage[] = "Aufruf: tarumbello-pdf [--title TITEL] [--creator PROGRAMM] < JOB > PDF\n";

int fail(const std::string& message) {
  std::fprintf(stderr, "tarumbello-pdf: %s\n", message.c_str());
  return 1;
}

// Reads standard input to its end; false when it holds more than max bytes.
bool read_job(std::string& job, size_t max) {
  char buffer[1 << 16];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
    if (job.size() + n > max) return false;
    job.append(buffer, n);
  }
  return true;
}

int render(int argc, char* argv[]) {
  tb::PdfInfo info{"Kassenabrechnung", "tarumbello"};
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if ((arg == "--title" || arg == "--creator") && i + 1 < argc) {
      (arg == "--title" ? info.title : info.creator) = argv[++i];
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  std::string job;
  if (!read_job(job, kMaxJobBytes)) return fail("Druckauftrag größer als 4 MB");
  if (std::ferror(stdin)) return fail("Druckauftrag nicht lesbar");
  tb::PrintedJob printed = tb::printed_pages(job);
  if (!printed.complete)
    return fail("Druckauftrag mit mehr als " + std::to_string(tb::kMaxPages) + " Seiten");
  std::string error = tb::write_pdf(printed.pages, info, [](std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
  });
  // A write error may show only in the stream's error flag (the buffer
  // written out while a later fwrite took its bytes), not in fflush.
  if (error.empty() && (std::fflush(stdout) != 0 || std::ferror(stdout)))
    error = "PDF konnte nicht geschrieben werden";
  return error.empty() ? 0 : fail(error);
}

}  // namespace

int main(int argc, char* argv[]) {
  const int status = render(argc, argv);
  tb::release_font_caches();
  return status;
}
