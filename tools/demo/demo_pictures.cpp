#include "tools/demo/demo_pictures.h"

#include <array>
#include <map>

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

std::vector<std::uint8_t> DemoTexture(int width, int height, const std::function<DemoRgb(int, int)>& colourAt) {
  const formats::Picture full = DemoPicture(width, height, colourAt);
  for (int dropped = 0; dropped < 8; ++dropped) {
    const std::uint8_t mask = static_cast<std::uint8_t>(0xFF << dropped);
    formats::Picture indexed;
    indexed.width = width;
    indexed.height = height;
    indexed.bitsPerPixel = 8;
    std::map<std::uint32_t, std::uint8_t> indexOf;
    for (std::size_t at = 0; at + 2 < full.pixels.size() && indexOf.size() <= 256; at += 3) {
      const std::array<std::uint8_t, 3> bgr = {static_cast<std::uint8_t>(full.pixels[at] & mask),
                                               static_cast<std::uint8_t>(full.pixels[at + 1] & mask),
                                               static_cast<std::uint8_t>(full.pixels[at + 2] & mask)};
      const std::uint32_t key = bgr[0] | bgr[1] << 8 | bgr[2] << 16;
      auto [entry, added] = indexOf.try_emplace(key, static_cast<std::uint8_t>(indexOf.size()));
      if (added && indexOf.size() <= 256) indexed.palette.insert(indexed.palette.end(), {bgr[0], bgr[1], bgr[2], 0});
      indexed.pixels.push_back(entry->second);
    }
    if (indexOf.size() <= 256) return formats::bmpImage(indexed);
  }
  return formats::bmpImage(full);  // not reached: one colour bit per channel leaves 8 colours
}

std::uint8_t DemoNoise(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<std::uint8_t>(h >> 24);
}

}  // namespace demo
