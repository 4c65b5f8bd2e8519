// Path filling on locked 16-bit images: a path of several closed rings filled by the even-odd
// or the winding rule, with an optional one-pixel outline inside the filled area. Rasterised
// by cairo without antialiasing (a pixel is covered when its centre is inside); colours are
// colour references (0x00BBGGRR) packed for the image's layout.
#pragma once

#include <vector>

#include "platform/pixel_format.h"

namespace platform {

// A locked 16-bit image: its first row, the row pitch in bytes, its size and pixel layout.
struct Image16 {
  std::uint8_t* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
  PixelFormat format = formats::Rgb565;
};

struct PathPoint {
  double x = 0, y = 0;
};
// One closed ring: the last point connects back to the first.
using PathRing = std::vector<PathPoint>;

enum class FillRule { EvenOdd, Winding };

struct PathFillStyle {
  FillRule rule = FillRule::EvenOdd;
  std::uint32_t fillColour = 0;      // 0x00BBGGRR
  bool outline = false;              // a one-pixel line along the path, inside the filled area
  std::uint32_t outlineColour = 0;   // 0x00BBGGRR
};

// Fills the rings (and draws the outline) into the image, clipped to it. False when the image
// is not a 16-bit direct-colour image or the rasteriser could not work; the image is then
// unchanged.
bool fillPath(const Image16& image, const std::vector<PathRing>& rings, const PathFillStyle& style);

}  // namespace platform
