// Small pictures with recognisable bytes, for the image reader tests.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/formats/image_writer.h"

namespace assets_test {

// Every byte of the picture differs from its neighbours, so a misplaced row or pixel shows.
inline formats::Picture picture(int width, int height, int bitsPerPixel) {
  formats::Picture p{width, height, bitsPerPixel, {}, {}};
  if (bitsPerPixel == 8)
    for (int i = 0; i < 256; ++i)
      p.palette.insert(p.palette.end(), {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2), 0});
  const std::size_t bytes = static_cast<std::size_t>(width * height * bitsPerPixel / 8);
  for (std::size_t i = 0; i < bytes; ++i) p.pixels.push_back(static_cast<std::uint8_t>(7 * i + 1));
  return p;
}

// Stored row `row` of a picture.
inline std::vector<std::uint8_t> storedRow(const formats::Picture& p, int row) {
  const std::size_t length = static_cast<std::size_t>(p.width * p.bitsPerPixel / 8);
  const auto start = p.pixels.begin() + static_cast<std::ptrdiff_t>(length * static_cast<std::size_t>(row));
  return {start, start + static_cast<std::ptrdiff_t>(length)};
}

}  // namespace assets_test
