#pragma once
// Printed pages as a PDF: A4 portrait, each character where the printer puts
// it, in DejaVu Sans Mono (found through fontconfig, embedded), as text that
// can be searched and copied.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/printer_model.h"

namespace tb {

struct PdfInfo {
  std::string title;    // UTF-8
  std::string creator;  // UTF-8, the program that made the file
};

// Takes the bytes of the PDF as they are made; false stops the drawing.
using PdfSink = std::function<bool(std::string_view)>;

// Hands the pages, in order, to the sink it is given: a job read page by
// page, so that a page is drawn and let go before the next one comes.
using PageSource = std::function<void(const PageSink&)>;

// Draws the pages; returns "" when the whole PDF went to sink, otherwise what
// went wrong, in German (the font is missing, the sink refused the bytes).
std::string write_pdf(const PageSource& pages, const PdfInfo& info, const PdfSink& sink);
std::string write_pdf(const std::vector<PrintedPage>& pages, const PdfInfo& info,
                      const PdfSink& sink);

}  // namespace tb
