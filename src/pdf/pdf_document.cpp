#include "pdf/pdf_document.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pdf/font.h"

namespace tb {
namespace {

constexpr double kPointsPerInch = 72;
constexpr double kPageWidth = 595.276;  // A4 portrait, in points
constexpr double kPageHeight = 841.890;
constexpr double kPointsPerUnit = kPointsPerInch / kUnitsPerInch;
constexpr double kLineHeight = kPointsPerInch / 6;
// The printer's 8 by 11 inches in the middle of the sheet: 3.4 mm of margin
// left and right of the 80 columns, 8.8 mm above and below the 66 lines.
constexpr double kLeft = (kPageWidth - kLineLength * kPointsPerUnit) / 2;
constexpr double kTop = (kPageHeight - kLinesPerPage * kLineHeight) / 2;

template <typename T>
using Owned = CairoOwned<T>;

// Draws the runs of the pages in one monospaced face, each character at its
// own place, so that no rounding of the font's advance can move a column.
class Drawing {
 public:
  Drawing(cairo_t* cr, cairo_font_face_t* face) : cr_(cr), face_(face) {
    // The size at which one character is exactly a tenth of an inch wide.
    const UnitMetrics unit = unit_metrics(face);
    if (unit.advance > 0) size_ = kPicaAdvance * kPointsPerUnit / unit.advance;
    // The glyph box in the middle of the line, so rules join from line to line.
    baseline_ = (kLineHeight + size_ * (unit.ascent - unit.descent)) / 2;
  }

  // The runs of a page, those of one width in one call, so that a page of
  // many short runs (a job that overprints) costs the drawing a few arrays,
  // not a call with all it keeps for each run.
  void page(const PrintedPage& page) {
    std::map<int, Batch> by_width;
    for (const PrintedRun& r : page.runs) add(by_width[r.advance], r);
    for (auto& [advance, batch] : by_width) {
      if (batch.glyphs.empty()) continue;
      cairo_set_scaled_font(cr_, batch.font);
      cairo_show_text_glyphs(cr_, batch.text.data(), static_cast<int>(batch.text.size()),
                             batch.glyphs.data(), static_cast<int>(batch.glyphs.size()),
                             batch.clusters.data(), static_cast<int>(batch.clusters.size()),
                             cairo_text_cluster_flags_t{});
    }
  }

 private:
  // The glyphs of the runs of one width, their text and which glyphs show
  // which characters.
  struct Batch {
    cairo_scaled_font_t* font = nullptr;
    std::string text;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
  };

  void add(Batch& batch, const PrintedRun& r) {
    const double width = r.advance * kPointsPerUnit;
    cairo_scaled_font_t* sf = font(size_ * r.advance / kPicaAdvance, size_);
    const double x = kLeft + r.x * kPointsPerUnit;
    const double y = kTop + r.line * kLineHeight + baseline_;
    const std::string text = to_utf8(r.text);  // runs hold no control bytes
    cairo_glyph_t* glyphs = nullptr;
    int glyph_count = 0;
    cairo_text_cluster_t* clusters = nullptr;
    int cluster_count = 0;
    cairo_text_cluster_flags_t flags{};
    if (cairo_scaled_font_text_to_glyphs(sf, x, y, text.data(), static_cast<int>(text.size()),
                                         &glyphs, &glyph_count, &clusters, &cluster_count,
                                         &flags) != CAIRO_STATUS_SUCCESS)
      return;
    if (glyph_count == static_cast<int>(r.text.size()))
      for (int i = 0; i < glyph_count; ++i) glyphs[i].x = x + i * width;
    batch.font = sf;
    batch.text += text;
    batch.glyphs.insert(batch.glyphs.end(), glyphs, glyphs + glyph_count);
    batch.clusters.insert(batch.clusters.end(), clusters, clusters + cluster_count);
    cairo_glyph_free(glyphs);
    cairo_text_cluster_free(clusters);
  }

  // The face width points wide and height points high.
  cairo_scaled_font_t* font(double width, double height) {
    auto key = std::make_pair(width, height);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    return fonts_.emplace(key, scaled_monospace_font(face_, width, height)).first->second.get();
  }

  cairo_t* cr_;
  cairo_font_face_t* face_;
  double size_ = 12;
  double baseline_ = 0;
  std::map<std::pair<double, double>, Owned<cairo_scaled_font_t>> fonts_;
};

cairo_status_t to_sink(void* closure, const unsigned char* data, unsigned int length) {
  const PdfSink& sink = *static_cast<const PdfSink*>(closure);
  return sink(std::string_view(reinterpret_cast<const char*>(data), length))
             ? CAIRO_STATUS_SUCCESS
             : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

std::string write_pdf(const std::vector<PrintedPage>& pages, const PdfInfo& info,
                      const PdfSink& sink) {
  return write_pdf(
      [&](const PageSink& draw) {
        for (const PrintedPage& page : pages) draw(PrintedPage(page));
      },
      info, sink);
}

std::string draw_pdf(const PdfInfo& info, const PdfSink& sink, const PdfDrawing& draw) {
  Owned<cairo_font_face_t> face = open_monospace_face();
  if (!face) return missing_font_message();
  Owned<cairo_surface_t> surface(cairo_pdf_surface_create_for_stream(
      to_sink, const_cast<PdfSink*>(&sink), kPageWidth, kPageHeight));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, info.title.c_str());
  if (!info.subject.empty())
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_SUBJECT, info.subject.c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, info.creator.c_str());
  {
    Owned<cairo_t> cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    draw(cr.get(), face.get());
  }
  cairo_surface_finish(surface.get());
  cairo_status_t status = cairo_surface_status(surface.get());
  if (status == CAIRO_STATUS_WRITE_ERROR) return "PDF konnte nicht geschrieben werden";
  if (status != CAIRO_STATUS_SUCCESS)
    return std::string("PDF konnte nicht erzeugt werden: ") + cairo_status_to_string(status);
  return "";
}

std::string write_pdf(const PageSource& pages, const PdfInfo& info, const PdfSink& sink) {
  return draw_pdf(info, sink, [&](cairo_t* cr, cairo_font_face_t* face) {
    Drawing drawing(cr, face);
    pages([&](PrintedPage&& page) {
      drawing.page(page);
      cairo_show_page(cr);
    });
  });
}

}  // namespace tb
