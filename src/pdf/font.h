#pragma once
// DejaVu Sans Mono, the one face of the PDFs and the screen pictures: it has
// a glyph for every character of code page 437. Found through fontconfig.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>

namespace tb {

struct CairoFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  void operator()(cairo_t* c) const { cairo_destroy(c); }
  void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
  void operator()(cairo_scaled_font_t* f) const { cairo_scaled_font_destroy(f); }
  void operator()(cairo_font_options_t* o) const { cairo_font_options_destroy(o); }
};
// What cairo or fontconfig handed out, freed with the owner.
template <typename T>
using CairoOwned = std::unique_ptr<T, CairoFree>;

// The face of the font file; null when the machine has only a stand-in for
// the family, then missing_font_message() says what to install.
CairoOwned<cairo_font_face_t> open_monospace_face();
std::string missing_font_message();

// The face width units wide and height units high, unhinted, so that the
// glyphs keep the font's own proportions and advances at every size.
CairoOwned<cairo_scaled_font_t> scaled_monospace_font(cairo_font_face_t* face, double width,
                                                      double height);

// The face at size 1: the advance of "0" (of every character, the face being
// monospaced) and the extent above and below the baseline.
struct UnitMetrics {
  double advance = 0;
  double ascent = 0;
  double descent = 0;
};
UnitMetrics unit_metrics(cairo_font_face_t* face);

// Frees what cairo and fontconfig keep from one drawing to the next, so that a
// program ends with nothing left allocated; once, at its end.
void release_font_caches();

}  // namespace tb
