#include "tools/demo/demo_pictures.h"

namespace demo {

formats::Picture DemoPicture(int width, int height, const std::function<DemoRgb(int, int)>& colourAt) {
  formats::Picture picture;
  picture.width = width;
  picture.height = height;
  picture.bitsPerPixel = 24;
  picture.pixels.reserve(static_cast<std::size_t>(width * height * 3));
  // Rows are stored from the bottom up, blue first.
  for (int row = height - 1; row >= 0; --row)
    for (int x = 0; x < width; ++x) {
      const DemoRgb c = colourAt(x, row);
      picture.pixels.insert(picture.pixels.end(), {c.b, c.g, c.r});
    }
  return picture;
}

std::vector<std::uint8_t> DemoBitmap(int width, int height, const std::function<DemoRgb(int, int)>& colourAt) {
  return formats::bmpImage(DemoPicture(width, height, colourAt));
}

std::uint8_t DemoNoise(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<std::uint8_t>(h >> 24);
}

}  // namespace demo
