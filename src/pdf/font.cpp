/*
 * Looks up one font family through fontconfig and turns it into cairo faces, scaled fonts and
 * measurements. Callers open the face first, stop if it is null, and pass it to the scaling and
 * measuring functions.
 */
#include "pdf/font.h"

#include <cairo-ft.h>

#include <cstring>

namespace tb {
namespace {

const char kFontFamily[] = "DejaVu Sans Mono";

// The font file fontconfig has for the family; null when it offers another
// family in its place.
CairoOwned<FcPattern> find_font() {
  CairoOwned<FcPattern> want(
      FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans Mono:style=Book")));
  if (!want) return nullptr;
  // Both substitutions must come before FcFontMatch, which expects a completed pattern.
  FcConfigSubstitute(nullptr, want.get(), FcMatchPattern);
  FcDefaultSubstitute(want.get());
  FcResult result = FcResultNoMatch;
  CairoOwned<FcPattern> found(FcFontMatch(nullptr, want.get(), &result));
  FcChar8* family = nullptr;
  // FcFontMatch returns the nearest font rather than failing, hence the name check. The family
  // string belongs to found and is not freed here.
  if (!found || FcPatternGetString(found.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
      std::strcmp(reinterpret_cast<const char*>(family), kFontFamily) != 0)
    return nullptr;
  return found;
}

}  // namespace

CairoOwned<cairo_font_face_t> open_monospace_face() {
  CairoOwned<FcPattern> pattern = find_font();
  if (!pattern) return nullptr;
  return CairoOwned<cairo_font_face_t>(cairo_ft_font_face_create_for_pattern(pattern.get()));
}

std::string missing_font_message() {
  return "Schrift \"" + std::string(kFontFamily) + "\" nicht gefunden (Paket fonts-dejavu-core)";
}

CairoOwned<cairo_scaled_font_t> scaled_monospace_font(cairo_font_face_t* face, double width,
                                                      double height) {
  cairo_matrix_t matrix, ctm;
  // Separate factors let double width stretch a glyph without making it taller.
  cairo_matrix_init(&matrix, width, 0, 0, height, 0, 0);
  cairo_matrix_init_identity(&ctm);
  CairoOwned<cairo_font_options_t> options(cairo_font_options_create());
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  return CairoOwned<cairo_scaled_font_t>(
      cairo_scaled_font_create(face, &matrix, &ctm, options.get()));
}

UnitMetrics unit_metrics(cairo_font_face_t* face) {
  CairoOwned<cairo_scaled_font_t> unit = scaled_monospace_font(face, 1, 1);
  cairo_text_extents_t zero{};
  // Size 1 makes the results plain factors: an advance of 0.6 gives 7.2 / 0.6 = 12 points for a
  // tenth-inch character.
  cairo_scaled_font_text_extents(unit.get(), "0", &zero);
  cairo_font_extents_t extents{};
  cairo_scaled_font_extents(unit.get(), &extents);
  return {zero.x_advance, extents.ascent, extents.descent};
}

void release_font_caches() {
  // Cairo goes first because its caches can still hold fontconfig objects; every face and scaled
  // font must be gone already.
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace tb
