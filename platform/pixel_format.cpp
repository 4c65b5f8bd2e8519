/*
 * Moves 8-bit colour components into and out of a pixel format's channel masks. A component is
 * fitted to the mask's width by dropping its low bits or shifting it up. On the way back it is
 * refilled to 8 bits by repeating its own bits. The 3-3-2 default palette is built with the same
 * reader, and the nearest palette entry is found by squared RGB distance.
 */
#include "platform/pixel_format.h"

#include <bit>

namespace platform {
namespace {

// Places an 8-bit component into a mask, keeping its top bits.
std::uint32_t toMask(std::uint32_t mask, std::uint8_t component) {
  if (!mask) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  // For example, mask 0xF800 has 5 bits at shift 11, so component 0xFF becomes 0x1F and then
  // 0xF800. A 10-bit mask would shift the component up by 2 instead.
  const std::uint32_t value = bits >= 8 ? static_cast<std::uint32_t>(component) << (bits - 8)
                                        : static_cast<std::uint32_t>(component) >> (8 - bits);
  return (value << shift) & mask;
}

// Widens a component of `bits` bits to 8 by repeating its top bits.
std::uint8_t widen(std::uint32_t value, int bits) {
  if (bits >= 8) return static_cast<std::uint8_t>(value >> (bits - 8));
  std::uint32_t wide = 0;
  // For example, 3 bits 0b101 repeat to 101101101, a total of 9 bits; shifting right by 1 gives
  // 0xB6. A full-scale value widens to 0xFF.
  for (int filled = 0; filled < 8; filled += bits) wide = (wide << bits) | value;
  const int total = ((8 + bits - 1) / bits) * bits;
  return static_cast<std::uint8_t>(wide >> (total - 8));
}

// Reads a component from a mask, widened to 8 bits.
std::uint8_t fromMask(std::uint32_t mask, std::uint32_t pixel) {
  if (!mask) return 0;
  return widen((pixel & mask) >> std::countr_zero(mask), std::popcount(mask));
}

}  // namespace

Palette defaultPalette() {
  Palette palette{};
  // Index bits 7–5 give red, 4–2 green and 1–0 blue, so index 0xFF is white and 0xE0 is pure red.
  for (int i = 0; i < 256; ++i)
    palette[static_cast<std::size_t>(i)] = Rgb{fromMask(0xE0, static_cast<std::uint32_t>(i)),
                                               fromMask(0x1C, static_cast<std::uint32_t>(i)),
                                               fromMask(0x03, static_cast<std::uint32_t>(i))};
  return palette;
}

int bytesPerPixel(const PixelFormat& format) { return (format.bitsPerPixel + 7) / 8; }

std::uint32_t packColour(const PixelFormat& format, Rgb colour, std::uint8_t alpha) {
  return toMask(format.redMask, colour.r) | toMask(format.greenMask, colour.g) | toMask(format.blueMask, colour.b) |
         toMask(format.alphaMask, alpha);
}

Rgb unpackColour(const PixelFormat& format, std::uint32_t pixel) {
  return Rgb{fromMask(format.redMask, pixel), fromMask(format.greenMask, pixel), fromMask(format.blueMask, pixel)};
}

std::uint8_t nearestPaletteIndex(const Palette& palette, Rgb colour) {
  int best = 0;
  // -1 means no entry has been checked yet. Only a strictly smaller distance replaces the best,
  // which keeps the first of equally near entries.
  long bestDistance = -1;
  for (int i = 0; i < 256; ++i) {
    const Rgb& entry = palette[static_cast<std::size_t>(i)];
    const long dr = entry.r - colour.r, dg = entry.g - colour.g, db = entry.b - colour.b;
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace platform
