#pragma once
// Printed pages as a PDF: A4 portrait, each character where the printer puts
// it, in DejaVu Sans Mono (found through fontconfig, embedded), as text that
// can be searched and copied.
#include <cairo.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/printer_model.h"

namespace tb {

struct PdfInfo {
  std::string title;         // UTF-8
  std::string creator;       // UTF-8, the program that made the file
  std::string subject = {};  // UTF-8, what the pages were printed from; "" for none
};

// Takes the bytes of the PDF as they are made; false stops the drawing.
using PdfSink = std::function<bool(std::string_view)>;

// Hands the pages, in order, to the sink it is given: a job read page by
// page, so that a page is drawn and let go before the next one comes.
using PageSource = std::function<void(const PageSink&)>;

// A PDF of A4 portrait pages, drawn by draw on cr in black to begin with,
// with the monospaced face at hand (each page ended with cairo_show_page).
// "" when the whole PDF went to sink, otherwise what went wrong, in German
// (the font is missing, the sink refused the bytes).
using PdfDrawing = std::function<void(cairo_t* cr, cairo_font_face_t* face)>;
std::string draw_pdf(const PdfInfo& info, const PdfSink& sink, const PdfDrawing& draw);

// Draws the pages; returns "" when the whole PDF went to sink, otherwise what
// went wrong, in German (the font is missing, the sink refused the bytes).
std::string write_pdf(const PageSource& pages, const PdfInfo& info, const PdfSink& sink);
std::string write_pdf(const std::vector<PrintedPage>& pages, const PdfInfo& info,
                      const PdfSink& sink);

}  // namespace tb
