#pragma once
// A PNG file read back with cairo, pixel by pixel.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pdf/screen_picture.h"

namespace tb::test {

struct PngPixels {
  int width = 0;  // 0 when the file is no PNG cairo can read
  int height = 0;
  std::vector<uint32_t> argb;  // row by row, 0xAARRGGBB

  Rgb at(int x, int y) const {
    const uint32_t p = argb[static_cast<size_t>(y) * width + x];
    return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
  }
};

inline PngPixels read_png(const std::string& path) {
  PngPixels out;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(s);
    out.width = cairo_image_surface_get_width(s);
    out.height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < out.height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
      out.argb.insert(out.argb.end(), row, row + out.width);
    }
  }
  cairo_surface_destroy(s);
  return out;
}

}  // namespace tb::test
