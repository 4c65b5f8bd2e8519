// The pixel loops of the span families. A loop draws `count` pixels `Stride` apart (2 for the
// stipple families, which visit every other pixel) with the steps already multiplied by the
// stride; the family's switches are template arguments, so no pixel tests them. Internal to
// engine/render.
#pragma once

#include <algorithm>
#include <cstdint>

namespace qxsoft {

// Shade values (16.16 of 0..255) whose light level the loops can look up without a clamp.
inline constexpr std::int64_t kShadeEnd = std::int64_t{1} << 24;

// True when every shade from first over count pixels stepping by step stays in 0..255.
inline bool ShadeInRange(std::uint32_t first, std::uint32_t step, std::int32_t count) {
  const std::int64_t start = static_cast<std::int32_t>(first);
  const std::int64_t end = start + static_cast<std::int64_t>(static_cast<std::int32_t>(step)) * (count - 1);
  return start >= 0 && start < kShadeEnd && end >= 0 && end < kShadeEnd;
}

// The light level of a shade value: 16.16 shifted by Shift, clamped to the table when the span
// leaves 0..255 (rounding at the very edge of a triangle can step a little past it).
template <bool Clamp, int Shift>
inline std::uint32_t Level(std::uint32_t shade) {
  if constexpr (Clamp) {
    return static_cast<std::uint32_t>(
        std::clamp(static_cast<std::int32_t>(shade) >> Shift, 0, (1 << (24 - Shift)) - 1));
  } else {
    return shade >> Shift;
  }
}

// How the block loops find keyed texels: not at all (the family has no key), by comparing each
// texel with the key, or by comparing each shade with the key's shade at that light level, which
// is right only where no other palette entry has that shade there (TexelSource::keyLevels).
enum class KeyTest { None, Texel, Shade };

// True when the key's shade is unique (a bit of keyLevels) at every light level of a span whose
// shade, in range, goes from `first` over `count` pixels stepping by `step`.
inline bool KeyShadeUnique(std::uint32_t keyLevels, std::uint32_t first, std::uint32_t step, std::int32_t count) {
  const std::uint32_t a = first >> 20, b = (first + step * static_cast<std::uint32_t>(count - 1)) >> 20;
  const std::uint32_t levels = (2u << std::max(a, b)) - (1u << std::min(a, b));
  return (keyLevels & levels) == levels;
}

// Where and how far one span's pixels go.
struct PixelRun {
  std::uint16_t* pixels;   // first pixel to draw
  std::uint16_t* depth;    // its depth entry (unused without depth test)
  std::int32_t count;      // pixels to draw
  std::int32_t room;       // screen pixels from the first to the drawing area's right side
  std::uint32_t z, zStep;  // 16.16 depth
  std::uint32_t s, sStep;  // 16.16 shade
};

// A texture as the loops address it.
struct TexelSource {
  const std::uint8_t* texels;
  const std::uint16_t* shade;
  const std::uint16_t* shadeByLevel;  // for the block loops (QxSoftTexture::shadeByLevel)
  std::uint32_t uShift, vShift, widthShift;
  std::uint32_t key;  // compared only by the keyed families
  // Bit L: at light level L only the key has the key's shade (the blocks may compare shades).
  std::uint32_t keyLevels;
};

// Textured pixels from the packed position t (fraction of u in the low 16 bits, fraction of v in
// the high 16 bits), stepping by tStep.
template <bool Key, bool Depth, int Stride, bool Clamp>
inline void TexturedPixels(const PixelRun& run, std::uint32_t t, std::uint32_t tStep, const TexelSource& tex) {
  std::uint16_t* pixels = run.pixels;
  std::uint16_t* depth = run.depth;
  std::uint32_t z = run.z;
  std::uint32_t s = run.s;
  for (std::int32_t i = 0; i < run.count; ++i) {
    // A 64-bit shift: a texture of height 1 shifts the row bits out entirely (by 32).
    const std::uint32_t row = static_cast<std::uint32_t>(static_cast<std::uint64_t>(t) >> tex.vShift);
    const std::uint32_t texel = tex.texels[(row << tex.widthShift) + ((t & 0xFFFF) >> tex.uShift)];
    const std::uint16_t pixel = tex.shade[texel * 16 + Level<Clamp, 20>(s)];
    bool draw = true;
    if constexpr (Key) draw = texel != tex.key;
    if constexpr (Depth) {
      const std::uint16_t stored = depth[i * Stride];
      draw = draw && (z >> 16) < stored;
      depth[i * Stride] = draw ? static_cast<std::uint16_t>(z >> 16) : stored;
    }
    pixels[i * Stride] = draw ? pixel : pixels[i * Stride];
    t += tStep;
    z += run.zStep;
    s += run.sStep;
  }
}

// Untextured pixels: the light level picks the ramp entry.
template <bool Depth, int Stride, bool Clamp>
inline void RampPixels(const PixelRun& run, const std::uint16_t* ramp) {
  std::uint16_t* pixels = run.pixels;
  std::uint16_t* depth = run.depth;
  std::uint32_t z = run.z;
  std::uint32_t s = run.s;
  for (std::int32_t i = 0; i < run.count; ++i) {
    const std::uint16_t pixel = ramp[Level<Clamp, 16>(s)];
    if constexpr (Depth) {
      const std::uint16_t stored = depth[i * Stride];
      const bool draw = (z >> 16) < stored;
      depth[i * Stride] = draw ? static_cast<std::uint16_t>(z >> 16) : stored;
      pixels[i * Stride] = draw ? pixel : pixels[i * Stride];
    } else {
      pixels[i * Stride] = pixel;
    }
    z += run.zStep;
    s += run.sStep;
  }
}

}  // namespace qxsoft
