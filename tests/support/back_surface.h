// The world's 640 x 480 back surface painted pixel by pixel from a function of (x, y) giving
// its 16-bit value, as a screen grab would find it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/qx_display.h"

namespace testing_support {

template <class Colour>
void PaintBackSurface(Colour colourAt) {
  int bits = 0, pitch = 0;
  auto* pixels = static_cast<std::uint8_t*>(QxWorldLockSurface(&bits, &pitch));
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(bits, 16);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::uint16_t value = colourAt(x, y);
      pixels[y * pitch + 2 * x] = static_cast<std::uint8_t>(value);
      pixels[y * pitch + 2 * x + 1] = static_cast<std::uint8_t>(value >> 8);
    }
  QxWorldUnlockSurface();
}

}  // namespace testing_support
