/*
 * Builds the per-format tables that turn raw pixel values into 8-bit colours and back, and sets up
 * the texture sampler and its bilinear filter. Decoders and encoders get their tables through
 * rememberedFor, keyed by a channel mask or a whole format, so surfaces of one format share them.
 * A Sampler keeps the surface's pixel pointer and pitch and reads texels straight from them, so
 * the surface must outlive it.
 */
#include "platform/device3d_texel.h"

#include <bit>

#include "platform/device3d_memo.h"
#include "platform/device3d_states.h"

namespace platform::detail {

ColourDecoder::Channel ColourDecoder::channelOf(std::uint32_t mask, std::uint32_t absent) {
  Channel channel;
  channel.constant = absent;
  // A missing channel reads as `absent` (255 for alpha, so formats without alpha are opaque); only
  // present channels go through the shared tables.
  if (!mask) return channel;
  return rememberedFor(mask, [](std::uint32_t key) { return widenedChannelOf(key); });
}

ColourDecoder::Channel ColourDecoder::widenedChannelOf(std::uint32_t mask) {
  Channel channel;
  const int bits = std::popcount(mask);
  const int kept = bits > 8 ? 8 : bits;  // wider channels keep their top 8 bits
  // Example: mask 0x3FF00000 has 10 bits from bit 20, so 8 are kept and shift is 20 + 10 - 8 = 22;
  // mask 0xF800 keeps all 5 bits, shift 11.
  channel.shift = std::countr_zero(mask) + bits - kept;
  channel.mask = (1u << kept) - 1;
  // The widening the rest of the display layer uses (unpackColour), through a format whose
  // red channel is this one cut to its top bits.
  const PixelFormat single{32, channel.mask, 0, 0, 0, pixel_flag::Rgb, 0};
  for (std::uint32_t value = 0; value <= channel.mask; ++value)
    channel.widened[value] = unpackColour(single, value).r;
  return channel;
}

ColourDecoder::ColourDecoder(const PixelFormat& format, const Palette& palette)
    : paletted_((format.flags & pixel_flag::PaletteIndexed8) != 0),
      red_(channelOf(format.redMask, 0)),
      green_(channelOf(format.greenMask, 0)),
      blue_(channelOf(format.blueMask, 0)),
      alpha_(channelOf(format.alphaMask, 255)) {
  if (paletted_)
    for (std::size_t i = 0; i < 256; ++i) palette_[i] = Colour{palette[i].r, palette[i].g, palette[i].b, 255};
}

ColourEncoder::ColourEncoder(const PixelFormat& format, const Palette& palette) {
  if (format.flags & pixel_flag::PaletteIndexed8) {
    // Only the pointer is kept, so the palette must outlive the encoder; colours then go to the
    // nearest entry.
    palette_ = &palette;
    return;
  }
  tables_ = rememberedFor(format, [](const PixelFormat& key) { return tablesOf(key); });
}

ColourEncoder::Tables ColourEncoder::tablesOf(const PixelFormat& format) {
  Tables tables;
  for (std::uint32_t c = 0; c < 256; ++c) {
    const auto v = static_cast<std::uint8_t>(c);
    // Each channel is packed alone, with the others zero, so operator() builds a pixel by ORing
    // one entry from each table.
    tables.red[c] = packColour(format, Rgb{v, 0, 0}, 0);
    tables.green[c] = packColour(format, Rgb{0, v, 0}, 0);
    tables.blue[c] = packColour(format, Rgb{0, 0, v}, 0);
    tables.alpha[c] = packColour(format, Rgb{0, 0, 0}, v);
  }
  return tables;
}

Sampler::Sampler(Surface& surface, std::uint32_t address, std::uint32_t magFilter, std::uint32_t minFilter,
                 bool keyed)
    : rows_(SurfacePixels::rows(surface)),
      pitch_(surface.pitch()),
      bytes_(bytesPerPixel(surface.format())),
      width_(surface.width()),
      height_(surface.height()),
      widthMask_(std::has_single_bit(static_cast<unsigned>(width_)) ? width_ - 1 : -1),
      heightMask_(std::has_single_bit(static_cast<unsigned>(height_)) ? height_ - 1 : -1),
      address_(address),
      magLinear_(magFilter == texture_filter::Linear),
      minLinear_(minFilter == texture_filter::Linear),
      keyed_(keyed && surface.colourKey().has_value()),
      decode_(surface.format(), surface.palette()) {
  if (keyed_) {
    keyLow_ = surface.colourKey()->low;
    keyHigh_ = surface.colourKey()->high;
  }
}

// The four texels around the sample point weighted by its position between their centres, in
// 1/256 steps. Keyed texels take no part; the sample is keyed when they would weigh more than
// half, so a keyed area keeps a sharp edge half way between texel centres.
Texel Sampler::bilinear(float u, float v) const {
  const float fx = held(u) * static_cast<float>(width_) - 0.5f;
  const float fy = held(v) * static_cast<float>(height_) - 0.5f;
  const int x0 = floorToInt(fx), y0 = floorToInt(fy);
  // Example: fx = 2.25 gives x0 = 2 and wx = 64, so the left column weighs (256 - 64) and the
  // right 64 in each row.
  const auto wx = static_cast<std::uint32_t>((fx - static_cast<float>(x0)) * 256.0f);
  const auto wy = static_cast<std::uint32_t>((fy - static_cast<float>(y0)) * 256.0f);
  const int xs[2] = {wrapIndex(x0, width_, widthMask_), wrapIndex(x0 + 1, width_, widthMask_)};
  const int ys[2] = {wrapIndex(y0, height_, heightMask_), wrapIndex(y0 + 1, height_, heightMask_)};
  const std::uint32_t weights[4] = {(256 - wx) * (256 - wy), wx * (256 - wy), (256 - wx) * wy, wx * wy};
  std::uint32_t r = 0, g = 0, b = 0, a = 0, total = 0, keyedWeight = 0;
  for (int k = 0; k < 4; ++k) {
    const std::uint32_t value = raw(xs[k & 1], ys[k >> 1]);
    if (isKey(value)) {
      keyedWeight += weights[k];
      continue;
    }
    const Colour c = decode_(value);
    r += c.r * weights[k];
    g += c.g * weights[k];
    b += c.b * weights[k];
    a += c.a * weights[k];
    total += weights[k];
  }
  // Keyed weight exactly 32768 leaves the sample unkeyed; total == 0 keeps the divisions below
  // from dividing by zero.
  if (keyedWeight > 32768 || total == 0) return Texel{Colour{}, true};
  // The four weights sum to 65536 when no texel is keyed, so a rounded shift replaces the
  // division.
  if (total == 65536) return Texel{Colour{(r + 32768) >> 16, (g + 32768) >> 16, (b + 32768) >> 16, (a + 32768) >> 16}, false};
  const std::uint32_t half = total / 2;
  return Texel{Colour{(r + half) / total, (g + half) / total, (b + half) / total, (a + half) / total}, false};
}

}  // namespace platform::detail
