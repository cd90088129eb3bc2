#include "pdf/screen_picture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "pdf/font.h"
#include "platform/cp437/cp437.h"

namespace tb {
namespace {

// A cell ten pixels wide, the line height following from the font.
constexpr int kCellWidth = 10;

constexpr Rgb kVgaColours[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// The face scaled to the cell: one advance is the cell's width and ascent
// plus descent its height, both whole pixels (the height stretched by the
// fraction of a pixel that takes), so that the frames of the box-drawing
// characters, which reach a little beyond, meet those of the next cell.
struct CellFont {
  CairoOwned<cairo_scaled_font_t> font;
  CellSize cell;
  double baseline = 0;  // from the cell's top
};

CellFont cell_font(cairo_font_face_t* face) {
  const UnitMetrics unit = unit_metrics(face);
  const double line = unit.ascent + unit.descent;
  if (unit.advance <= 0 || line <= 0) return {};
  const double width_scale = kCellWidth / unit.advance;
  const int height = static_cast<int>(std::lround(width_scale * line));
  const double height_scale = height / line;
  return {scaled_monospace_font(face, width_scale, height_scale),
          {kCellWidth, height},
          unit.ascent * height_scale};
}

void set_colour(cairo_t* cr, int index) {
  const Rgb c = dos_colour(index);
  cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

// The glyph of every code page 437 byte, as the screen shows it.
struct Glyphs {
  unsigned long index[256] = {};
  bool ok = true;
};

Glyphs cp437_glyphs(cairo_scaled_font_t* font) {
  Glyphs out;
  for (int c = 0; c < 256; ++c) {
    const std::string text = to_utf8(std::string(1, static_cast<char>(c)));
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, text.data(), static_cast<int>(text.size()),
                                         &glyphs, &count, nullptr, nullptr,
                                         nullptr) != CAIRO_STATUS_SUCCESS ||
        count != 1 || glyphs[0].index == 0)  // 0: the font has no glyph for it
      out.ok = false;
    else
      out.index[c] = glyphs[0].index;
    cairo_glyph_free(glyphs);
  }
  return out;
}

// Each cell: its background, then its character clipped to the cell, so that
// what reaches beyond never tints the neighbours.
void draw_cells(cairo_t* cr, const CellFont& cf, const Glyphs& glyphs, const ScreenCells& screen) {
  const int w = cf.cell.width;
  const int h = cf.cell.height;
  cairo_set_scaled_font(cr, cf.font.get());
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const uint16_t cell = screen.cells[row * kCols + col];
      const uint8_t attr = cell_attr(cell);
      const int x = col * w;
      const int y = row * h;
      cairo_save(cr);
      cairo_rectangle(cr, x, y, w, h);
      cairo_clip(cr);
      set_colour(cr, (attr >> 4) & 7);
      cairo_paint(cr);
      set_colour(cr, attr & 15);
      cairo_glyph_t glyph{glyphs.index[cell_char(cell)], static_cast<double>(x), y + cf.baseline};
      cairo_show_glyphs(cr, &glyph, 1);
      cairo_restore(cr);
    }
  }
}

// The VGA's cursor: the cell's two lowest of sixteen scan lines, in its
// foreground colour.
void draw_cursor(cairo_t* cr, const CellSize& cell, const ScreenCells& screen) {
  if (screen.cursor_row < 1 || screen.cursor_row > kRows || screen.cursor_col < 1 ||
      screen.cursor_col > kCols)
    return;
  const uint16_t under = screen.cells[(screen.cursor_row - 1) * kCols + screen.cursor_col - 1];
  const int thickness = std::max(1, static_cast<int>(std::lround(cell.height / 8.0)));
  set_colour(cr, cell_attr(under) & 15);
  cairo_rectangle(cr, (screen.cursor_col - 1) * cell.width,
                  screen.cursor_row * cell.height - thickness, cell.width, thickness);
  cairo_fill(cr);
}

}  // namespace

Rgb dos_colour(int index) { return kVgaColours[index & 15]; }

CellSize screen_cell_size() {
  CairoOwned<cairo_font_face_t> face = open_monospace_face();
  return face ? cell_font(face.get()).cell : CellSize{};
}

std::string write_screen_png(const ScreenCells& screen, const std::string& png_path) {
  CairoOwned<cairo_font_face_t> face = open_monospace_face();
  if (!face) return missing_font_message();
  const CellFont cf = cell_font(face.get());
  if (!cf.font || cf.cell.height <= 0) return "Schrift ohne Maße";
  const Glyphs glyphs = cp437_glyphs(cf.font.get());
  if (!glyphs.ok) return "Schrift ohne alle Zeichen der Codepage 437";
  CairoOwned<cairo_surface_t> surface(cairo_image_surface_create(
      CAIRO_FORMAT_RGB24, kCols * cf.cell.width, kRows * cf.cell.height));
  {
    CairoOwned<cairo_t> cr(cairo_create(surface.get()));
    draw_cells(cr.get(), cf, glyphs, screen);
    draw_cursor(cr.get(), cf.cell, screen);
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
      return std::string("Bild konnte nicht gezeichnet werden: ") +
             cairo_status_to_string(cairo_status(cr.get()));
  }
  const cairo_status_t status = cairo_surface_write_to_png(surface.get(), png_path.c_str());
  if (status != CAIRO_STATUS_SUCCESS)
    return "\"" + png_path +
           "\" konnte nicht geschrieben werden: " + cairo_status_to_string(status);
  return "";
}

}  // namespace tb
