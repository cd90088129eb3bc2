// The printer model and the PDF drawing under any job: every character on
// the page and on its line, no run that starts or ends with a blank or holds
// a control byte, never more pages than allowed; the PDF is drawn whole.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_drive.h"
#include "pdf/pdf_document.h"
#include "pdf/printer_model.h"

namespace tb::fuzz {
namespace {

void check_run(const PrintedRun& r) {
  require(r.line >= 0 && r.line < kLinesPerPage, "a line beyond the page");
  require(r.advance > 0 && r.x >= 0, "a character before the line or without width");
  require(!r.text.empty() && r.text.front() != ' ' && r.text.back() != ' ',
          "a run empty or with a blank at an end");
  require(r.x + static_cast<int>(r.text.size()) * r.advance <= kLineLength,
          "a run past the end of the line");
  for (char c : r.text) {
    const auto b = static_cast<uint8_t>(c);
    require(b >= 32 && b != 127 && b != 255, "a control byte among the characters");
  }
}

}  // namespace
}  // namespace tb::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tb;
  const std::string_view job(reinterpret_cast<const char*>(data), size);
  const PrintedJob printed = printed_pages(job);
  fuzz::require(!printed.pages.empty() && printed.pages.size() <= kMaxPages,
                "no page, or more pages than allowed");
  size_t characters = 0;
  for (const PrintedPage& page : printed.pages)
    for (const PrintedRun& r : page.runs) {
      fuzz::check_run(r);
      characters += r.text.size();
    }
  fuzz::require(characters <= size, "more characters than bytes in the job");
  size_t pdf_bytes = 0;
  const std::string error =
      write_pdf(printed.pages, {"Fuzz", "tarumbello"}, [&](std::string_view bytes) {
        pdf_bytes += bytes.size();
        return true;
      });
  fuzz::require(error.empty() && pdf_bytes > 0, "the PDF was not drawn");
  return 0;
}

// fontconfig keeps its configuration for the whole run where LeakSanitizer
// cannot follow it; only FcFini frees it, which would make every input load
// the configuration again.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
