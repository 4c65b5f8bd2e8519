// Pixel access for the 3D device's drawing: direct pixel reads and writes on surfaces (the
// device draws without locking, as a card does), channel tables that turn raw pixel values of
// any format into 8-bit colours and back, and the texture sampler with its addressing modes,
// filters and colour key. Internal to platform/.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/device3d_states.h"
#include "platform/surface.h"

namespace platform::detail {

struct SurfacePixels {
  static std::uint8_t* rows(Surface& surface) { return surface.pixels_.data(); }
};

// A colour with 8-bit channels.
struct Colour {
  std::uint32_t r = 0, g = 0, b = 0, a = 0;
};

// Reads and writes pixel values of `bytes` bytes; Bytes > 0 fixes the width at compile time.
template <int Bytes = 0>
std::uint32_t readRaw(const std::uint8_t* at, int bytes = Bytes) {
  if (bytes == 2) {
    std::uint16_t value;
    std::memcpy(&value, at, 2);
    return value;
  }
  std::uint32_t value = 0;
  if (bytes == 4) std::memcpy(&value, at, 4);
  else std::memcpy(&value, at, static_cast<std::size_t>(bytes));
  return value;
}

template <int Bytes = 0>
void writeRaw(std::uint8_t* at, std::uint32_t value, int bytes = Bytes) {
  if (bytes == 2) {
    const auto narrow = static_cast<std::uint16_t>(value);
    std::memcpy(at, &narrow, 2);
  } else if (bytes == 4) {
    std::memcpy(at, &value, 4);
  } else {
    std::memcpy(at, &value, static_cast<std::size_t>(bytes));
  }
}

// The whole number at or below f, for |f| below 2^31.
inline int floorToInt(float f) {
  const int i = static_cast<int>(f);
  return i - (static_cast<float>(i) > f ? 1 : 0);
}

// Raw pixel values of one format (or palette indices through a palette) to colours; formats
// without alpha read as opaque.
class ColourDecoder {
 public:
  ColourDecoder(const PixelFormat& format, const Palette& palette);
  Colour operator()(std::uint32_t raw) const {
    if (paletted_) return palette_[raw & 0xFF];
    return Colour{red_.of(raw), green_.of(raw), blue_.of(raw), alpha_.of(raw)};
  }

 private:
  struct Channel {
    int shift = 0;
    std::uint32_t mask = 0;  // after the shift; at most 8 bits
    std::uint32_t constant = 0;
    std::array<std::uint8_t, 256> widened{};
    std::uint32_t of(std::uint32_t raw) const { return mask ? widened[(raw >> shift) & mask] : constant; }
  };
  static Channel channelOf(std::uint32_t mask, std::uint32_t absent);
  static Channel widenedChannelOf(std::uint32_t mask);
  bool paletted_;
  Channel red_, green_, blue_, alpha_;
  std::array<Colour, 256> palette_{};
};

// Colours to raw pixel values of one format (the nearest palette entry on an 8-bit surface).
class ColourEncoder {
 public:
  ColourEncoder(const PixelFormat& format, const Palette& palette);
  std::uint32_t operator()(const Colour& c) const {
    if (palette_) return nearestPaletteIndex(*palette_, Rgb{std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)});
    return tables_.red[c.r] | tables_.green[c.g] | tables_.blue[c.b] | tables_.alpha[c.a];
  }

 private:
  struct Tables {
    std::array<std::uint32_t, 256> red{}, green{}, blue{}, alpha{};
  };
  static Tables tablesOf(const PixelFormat& format);
  const Palette* palette_ = nullptr;
  Tables tables_;
};

// What a sample gives: the colour and whether the colour key hid it.
struct Texel {
  Colour colour;
  bool keyed = false;
};

// Samples one texture surface by the stage's addressing mode and filters. Texture coordinates
// 0..1 span the texture; texel centres lie at half steps, and nearest sampling takes the texel
// a coordinate falls in.
class Sampler {
 public:
  Sampler(Surface& surface, std::uint32_t address, std::uint32_t magFilter, std::uint32_t minFilter, bool keyed);
  int width() const { return width_; }
  int height() const { return height_; }
  // linear: the filter of a pixel that covers less than one texel, or of one that covers more.
  bool linear(bool magnified) const { return magnified ? magLinear_ : minLinear_; }
  Texel sample(float u, float v, bool linear) const { return linear ? bilinear(u, v) : nearest(u, v); }

  Texel nearest(float u, float v) const {
    const int x = wrapIndex(floorToInt(held(u) * static_cast<float>(width_)), width_, widthMask_);
    const int y = wrapIndex(floorToInt(held(v) * static_cast<float>(height_)), height_, heightMask_);
    const std::uint32_t value = raw(x, y);
    return Texel{decode_(value), isKey(value)};
  }
  Texel bilinear(float u, float v) const;

 private:
  // Texture coordinates far outside 0..1 are held where float-to-int conversions stay defined.
  static float held(float t) { return std::min(1.0e6f, std::max(-1.0e6f, t)); }  // not a number: -1e6
  // A texel index of any integer under the addressing mode: wrap repeats the texture, mirror
  // repeats it flipping every other copy, clamp holds the edge texels.
  int wrapIndex(int i, int size, int mask) const {
    if (address_ == texture_address::Clamp) return i < 0 ? 0 : (i >= size ? size - 1 : i);
    if (address_ == texture_address::Mirror) {
      const int period = 2 * size;
      int m = i % period;
      if (m < 0) m += period;
      return m < size ? m : period - 1 - m;
    }
    if (mask >= 0) return i & mask;
    const int m = i % size;
    return m < 0 ? m + size : m;
  }
  std::uint32_t raw(int x, int y) const {
    return readRaw(rows_ + static_cast<std::size_t>(y) * pitch_ + static_cast<std::size_t>(x) * bytes_, bytes_);
  }
  bool isKey(std::uint32_t raw) const { return keyed_ && raw >= keyLow_ && raw <= keyHigh_; }

  const std::uint8_t* rows_;
  int pitch_, bytes_, width_, height_, widthMask_, heightMask_;
  std::uint32_t address_;
  bool magLinear_, minLinear_, keyed_;
  std::uint32_t keyLow_ = 0, keyHigh_ = 0;
  ColourDecoder decode_;
};

}  // namespace platform::detail
