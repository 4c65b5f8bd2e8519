// Pictures the builder draws: 24-bit pictures from a colour function, stored as the formats
// the engine reads.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/formats/image_writer.h"

namespace demo {

struct DemoRgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

// A 24-bit picture; colourAt(x, y) with y = 0 the top row.
formats::Picture DemoPicture(int width, int height, const std::function<DemoRgb(int, int)>& colourAt);

// The picture as a bottom-up .BMP file.
std::vector<std::uint8_t> DemoBitmap(int width, int height, const std::function<DemoRgb(int, int)>& colourAt);

// A texture: an 8-bit .BMP whose palette holds the picture's colours (the software path reads
// only 8-bit textures). A picture of more than 256 colours loses low colour bits until it fits.
std::vector<std::uint8_t> DemoTexture(int width, int height, const std::function<DemoRgb(int, int)>& colourAt);

// A small repeatable noise value 0..255 of a pixel and a seed, for textured surfaces.
std::uint8_t DemoNoise(int x, int y, int seed);

}  // namespace demo
