// Pixel access for the 3D device's drawing: direct pixel reads and writes on surfaces (the
// device draws without locking, as a card does), channel tables that turn raw pixel values of
// any format into 8-bit colours and back, and the texture sampler with its addressing modes,
// filters and colour key. Internal to platform/.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/surface.h"

namespace platform::detail {

struct SurfacePixels {
  static std::uint8_t* rows(Surface& surface) { return surface.pixels_.data(); }
};

// A colour with 8-bit channels.
struct Colour {
  std::uint32_t r = 0, g = 0, b = 0, a = 0;
};

inline std::uint32_t readRaw(const std::uint8_t* at, int bytes) {
  if (bytes == 2) {
    std::uint16_t value;
    std::memcpy(&value, at, 2);
    return value;
  }
  std::uint32_t value = 0;
  std::memcpy(&value, at, static_cast<std::size_t>(bytes));
  return value;
}

inline void writeRaw(std::uint8_t* at, int bytes, std::uint32_t value) {
  if (bytes == 2) {
    const auto narrow = static_cast<std::uint16_t>(value);
    std::memcpy(at, &narrow, 2);
    return;
  }
  std::memcpy(at, &value, static_cast<std::size_t>(bytes));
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
    return red_[c.r] | green_[c.g] | blue_[c.b] | alpha_[c.a];
  }

 private:
  const Palette* palette_ = nullptr;
  std::array<std::uint32_t, 256> red_{}, green_{}, blue_{}, alpha_{};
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

 private:
  Texel nearest(float u, float v) const;
  Texel bilinear(float u, float v) const;
  int wrapIndex(int i, int size, int mask) const;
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
