// The 16.16 fixed-point set-up of the usual-case span, shared by its pixel loop and its blocks
// so both step from the same values. Internal to platform/.
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform::detail {

// A slot stepped in 16.16 fixed point; the ends are held to lo..hi, so every pixel between is.
struct Fixed {
  std::int64_t value = 0, delta = 0;
  Fixed() = default;
  // perStep: 65536 / steps (0 for a span of one pixel).
  Fixed(float first, float stepPer, int steps, double perStep, float lo, float hi, float scale, float rounding) {
    const float last = first + stepPer * static_cast<float>(steps);
    const float a = std::min(hi, std::max(lo, first)) * scale;
    const float b = std::min(hi, std::max(lo, last)) * scale;
    value = static_cast<std::int64_t>((static_cast<double>(a) + rounding) * 65536.0);
    delta = static_cast<std::int64_t>(static_cast<double>(b - a) * perStep);
  }
  std::uint32_t whole() const { return static_cast<std::uint32_t>(value >> 16); }
  void next() { value += delta; }
};

// Texture coordinates in texels, 16.16, held where the fixed point stays within 64 bits.
inline std::int64_t texelFixed(float t, float size) {
  return static_cast<std::int64_t>(static_cast<double>(std::min(1.0e6f, std::max(-1.0e6f, t))) * size * 65536.0);
}

}  // namespace platform::detail
