// A colour kept both packed (0xAARRGGBB) and as its four channels; the scene objects build
// arrays of one per vertex.
#pragma once

#include <cstdint>

namespace game {

struct CColorQuad {
  std::int32_t red = 0;
  std::int32_t green = 0;
  std::int32_t blue = 0;
  std::int32_t alpha = 0;
  std::uint32_t packed = 0;

  // Stores the packed value and splits it into its channels.
  void SetARGB(std::uint32_t argb) {
    packed = argb;
    alpha = static_cast<std::int32_t>(argb >> 24);
    red = static_cast<std::int32_t>((argb >> 16) & 0xFF);
    green = static_cast<std::int32_t>((argb >> 8) & 0xFF);
    blue = static_cast<std::int32_t>(argb & 0xFF);
  }
};

}  // namespace game
