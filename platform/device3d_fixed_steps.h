// The 16.16 fixed-point steps of the usual-case span (device3d_fast_span.cpp), which its vector
// lanes (device3d_vector_lanes.h) make the same way. Internal to platform/.
#pragma once

#include <cstdint>

namespace platform::detail {

// std::min(hi, std::max(lo, x)) (not a number gives lo), by value: the compiler makes it two
// instructions where the standard functions' references can leave it branches.
inline float heldBetween(float x, float lo, float hi) {
  const float above = lo < x ? x : lo;
  return above < hi ? above : hi;
}

// A slot stepped in 16.16 fixed point; the ends are held to lo..hi, so every pixel between is.
struct FixedSlot {
  std::int64_t value = 0, delta = 0;
  FixedSlot() = default;
  // perStep: 65536 / steps (0 for a span of one pixel).
  FixedSlot(float first, float stepPer, int steps, double perStep, float lo, float hi, float scale, float rounding) {
    const float last = first + stepPer * static_cast<float>(steps);
    const float a = heldBetween(first, lo, hi) * scale;
    const float b = heldBetween(last, lo, hi) * scale;
    value = static_cast<std::int64_t>((static_cast<double>(a) + rounding) * 65536.0);
    delta = static_cast<std::int64_t>(static_cast<double>(b - a) * perStep);
  }
  std::uint32_t whole() const { return static_cast<std::uint32_t>(value >> 16); }
  void next() { value += delta; }
};

// Texture coordinates in texels, 16.16, held where the fixed point stays within 64 bits.
inline std::int64_t fixedTexels(float t, float size) {
  return static_cast<std::int64_t>(static_cast<double>(heldBetween(t, -1.0e6f, 1.0e6f)) * size * 65536.0);
}

}  // namespace platform::detail
