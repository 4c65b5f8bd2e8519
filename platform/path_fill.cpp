/*
 * Fills closed rings into a 16-bit image. cairo rasterises them into two 8-bit alpha masks the
 * size of the image, one for the fill and one for the outline, and the packed colour is then
 * written into each covered pixel. fillPath touches the image only after both masks have been
 * drawn without error, so a failure leaves the image as it was.
 */
#include "platform/path_fill.h"

#include <cairo.h>

#include <cstddef>
#include <memory>

namespace platform {
namespace {

struct CairoSurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoContextRelease {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using PathFillMask = std::unique_ptr<cairo_surface_t, CairoSurfaceRelease>;
using PathFillContext = std::unique_ptr<cairo_t, CairoContextRelease>;

void addPathFillRings(cairo_t* context, const std::vector<PathRing>& rings) {
  cairo_new_path(context);
  for (const PathRing& ring : rings) {
    // An empty ring adds nothing. cairo_close_path adds the line back to the first point.
    if (ring.empty()) continue;
    cairo_move_to(context, ring.front().x, ring.front().y);
    for (std::size_t i = 1; i < ring.size(); ++i) cairo_line_to(context, ring[i].x, ring[i].y);
    cairo_close_path(context);
  }
}

// Writes the colour into every image pixel whose mask byte is set.
void paintPathFillMask(const Image16& image, cairo_surface_t* mask, std::uint32_t colourRefValue) {
  // The flush makes sure cairo's drawing has reached the memory before that memory is read
  // directly.
  cairo_surface_flush(mask);
  const std::uint8_t* maskRows = cairo_image_surface_get_data(mask);
  // A mask row's stride can be wider than the image, so rows are stepped by the stride.
  const int maskPitch = cairo_image_surface_get_stride(mask);
  const auto pixel = static_cast<std::uint16_t>(packColour(image.format, fromColourRef(colourRefValue)));
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* coverage = maskRows + static_cast<std::ptrdiff_t>(y) * maskPitch;
    std::uint8_t* row = image.pixels + static_cast<std::ptrdiff_t>(y) * image.pitch;
    for (int x = 0; x < image.width; ++x) {
      if (coverage[x] == 0) continue;
      // The low byte is stored first, which gives the little-endian 16-bit pixel.
      row[2 * x] = static_cast<std::uint8_t>(pixel & 0xFF);
      row[2 * x + 1] = static_cast<std::uint8_t>(pixel >> 8);
    }
  }
}

}  // namespace

bool fillPath(const Image16& image, const std::vector<PathRing>& rings, const PathFillStyle& style) {
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0 || image.pitch < 2 * image.width ||
      image.format.bitsPerPixel != 16 || (image.format.flags & pixel_flag::Rgb) == 0)
    return false;

  // With antialiasing off, each byte of these A8 masks is either 0 or fully covered.
  PathFillMask fillMask(cairo_image_surface_create(CAIRO_FORMAT_A8, image.width, image.height));
  PathFillMask outlineMask(cairo_image_surface_create(CAIRO_FORMAT_A8, image.width, image.height));
  if (cairo_surface_status(fillMask.get()) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_status(outlineMask.get()) != CAIRO_STATUS_SUCCESS)
    return false;
  const cairo_fill_rule_t rule =
      style.rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;

  PathFillContext fill(cairo_create(fillMask.get()));
  cairo_set_antialias(fill.get(), CAIRO_ANTIALIAS_NONE);
  cairo_set_fill_rule(fill.get(), rule);
  addPathFillRings(fill.get(), rings);
  cairo_fill(fill.get());

  // The outline is a line two pixels wide centred on the path, clipped to the filled area, so
  // exactly its inner half remains.
  PathFillContext outline(cairo_create(outlineMask.get()));
  // Without an outline, this context draws nothing and its status stays success, so the check
  // below still passes.
  if (style.outline) {
    cairo_set_antialias(outline.get(), CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(outline.get(), rule);
    addPathFillRings(outline.get(), rings);
    // Clips to the filled area under the same rule and keeps the path for the stroke that follows.
    cairo_clip_preserve(outline.get());
    cairo_set_line_width(outline.get(), 2.0);
    cairo_set_line_join(outline.get(), CAIRO_LINE_JOIN_MITER);
    cairo_stroke(outline.get());
  }
  if (cairo_status(fill.get()) != CAIRO_STATUS_SUCCESS || cairo_status(outline.get()) != CAIRO_STATUS_SUCCESS)
    return false;

  paintPathFillMask(image, fillMask.get(), style.fillColour);
  if (style.outline) paintPathFillMask(image, outlineMask.get(), style.outlineColour);
  return true;
}

}  // namespace platform
