/*
 * Blends a rectangle of the interface buffer over the back surface. QxComposeRect clips the
 * rectangle to both surfaces. At full opacity or on an 8-bit display it does a plain blit,
 * colour-keyed on request and done row by row when software interlacing is on. Otherwise it locks
 * both surfaces and, at 16 bits only, blends each row with blendRow. blendRow handles unkeyed rows
 * two pixels at a time with QxBlendPixelPair and keyed rows one pixel at a time with QxBlendPixel.
 * Interlaced composition touches only even rows.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/interface_buffer.h"
#include "engine/core/surface_ops.h"
#include "engine/core/world.h"

namespace {

using platform::Rect;

// The result can have left beyond right when the rectangles do not meet; callers test empty() on
// it.
Rect intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// Blends one row of 16-bit pixels; keyed rows leave the pixels whose source is the key.
void blendRow(std::uint8_t* destination, const std::uint8_t* source, int count, int a, int b, bool layout565,
              bool keyed, std::uint16_t key) {
  // Unkeyed rows go in pairs, and an odd last pixel falls to the single loop: a count of 5 blends
  // pixels 0-1 and 2-3, then pixel 4. Keyed rows skip the pair loop because each pixel must be
  // compared with the key.
  int i = 0;
  if (!keyed) {
    for (; i + 1 < count; i += 2) {
      std::uint32_t s, d;
      // memcpy reads and writes whole words without assuming 4-byte alignment of the row
      // addresses.
      std::memcpy(&s, source + i * 2, 4);
      std::memcpy(&d, destination + i * 2, 4);
      const std::uint32_t blended = QxBlendPixelPair(s, d, a, b, layout565);
      std::memcpy(destination + i * 2, &blended, 4);
    }
  }
  for (; i < count; ++i) {
    std::uint16_t s, d;
    std::memcpy(&s, source + i * 2, 2);
    if (keyed && s == key) continue;
    std::memcpy(&d, destination + i * 2, 2);
    const std::uint16_t blended = QxBlendPixel(s, d, a, b, layout565);
    std::memcpy(destination + i * 2, &blended, 2);
  }
}

}  // namespace

std::uint16_t QxBlendPixel(std::uint16_t s, std::uint16_t d, int a, int b, bool layout565) {
  // m1 keeps red and blue, m2 keeps green; the gaps between fields absorb the scaled product
  // before the mask cuts it back. Example at 565 with a = 8, b = 0: s = 0xF800 gives 0xF800 * 8 >>
  // 4 = 0x7C00, masked to 0x7800, so red 31 becomes 15.
  const std::uint32_t m1 = layout565 ? 0xF81F : 0xFC1F;
  const std::uint32_t m2 = layout565 ? 0x07E0 : 0x03E0;
  const auto ua = static_cast<std::uint32_t>(a), ub = static_cast<std::uint32_t>(b);
  return static_cast<std::uint16_t>((((s & m1) * ua) >> 4 & m1) + (((s & m2) * ua) >> 4 & m2) +
                                    (((d & m1) * ub) >> 4 & m1) + (((d & m2) * ub) >> 4 & m2));
}

// The single-pixel masks doubled into a word (the first one over the low pixel's red and blue
// and the high pixel's green, the second the other way round), worked in 64 bits so that no
// product overflows: the result equals two single blends for every pair of pixels.
std::uint32_t QxBlendPixelPair(std::uint32_t s, std::uint32_t d, int a, int b, bool layout565) {
  // The high pixel's top red bit (bit 31) times 16 reaches bit 35, beyond 32 bits.
  const std::uint64_t m1 = layout565 ? 0x07E0F81Fu : 0x03E0FC1Fu;
  const std::uint64_t m2 = layout565 ? 0xF81F07E0u : 0xFC1F03E0u;
  const auto ua = static_cast<std::uint64_t>(static_cast<std::uint32_t>(a));
  const auto ub = static_cast<std::uint64_t>(static_cast<std::uint32_t>(b));
  const std::uint64_t ws = s, wd = d;
  return static_cast<std::uint32_t>((((ws & m1) * ua) >> 4 & m1) + (((ws & m2) * ua) >> 4 & m2) +
                                    (((wd & m1) * ub) >> 4 & m1) + (((wd & m2) * ub) >> 4 & m2));
}

void QxComposeRect(int x, int y, int width, int height, int keyed, float opacity) {
  // Opacity at or below 1e-6 leaves the back surface untouched.
  if (!g_world || !g_world->interfaceBuffer || !g_world->back || opacity <= 0.000001f) return;
  platform::Surface& buffer = *g_world->interfaceBuffer;
  platform::Surface& back = *g_world->back;
  // Cut to both surfaces, so that no rectangle reaches beyond either.
  const Rect area = intersect(QxRect(x, y, width, height), intersect(buffer.bounds(), back.bounds()));
  if (area.empty()) return;
  const bool interlaced = g_qx.softwareInterlaced != 0;
  // The first row is rounded up to an even number (top 3 gives 4, top 4 stays 4), and the step of
  // 2 keeps every drawn row even.
  const int firstRow = interlaced ? (area.top + 1) / 2 * 2 : area.top;
  const int step = interlaced ? 2 : 1;

  // An 8-bit display cannot blend, so any opacity above zero is drawn fully opaque there.
  if (std::fabs(opacity - 1.0f) <= 0.000001f || g_qx.displayBitsPerPixel == 8) {
    const std::uint32_t flags = keyed ? platform::blit_flag::KeySource : 0;
    if (!interlaced) {
      QxBlitWaiting(back, area, buffer, area, flags);
      return;
    }
    for (int row = firstRow; row < area.bottom; row += step) {
      const Rect line{area.left, row, area.right, row + 1};
      QxBlitWaiting(back, line, buffer, line, flags);
    }
    return;
  }

  platform::Surface::Locked source, destination;
  if (QxLockWaiting(buffer, source) != platform::Result::Ok) return;
  // The buffer is unlocked when the back surface will not lock, so it is not left locked.
  if (QxLockWaiting(back, destination) != platform::Result::Ok) {
    buffer.unlock();
    return;
  }
  // At depths other than 8 and 16 bits with partial opacity, both surfaces are locked and unlocked
  // without drawing.
  if (g_qx.displayBitsPerPixel == 16) {
    // Both weights are truncated, so they can sum to less than 16: opacity 0.3 gives a = 4 and b =
    // 11, a slightly darkened result.
    const int a = static_cast<int>(opacity * 16.0f);
    const int b = static_cast<int>((1.0f - opacity) * 16.0f);
    const bool layout565 = g_qx.pixelFormatCode == 1 || g_qx.pixelFormatCode == 2;
    const auto key = static_cast<std::uint16_t>(g_world->interfaceTransparentPixel);
    // Each row starts at area.left * 2 bytes because pixels are 2 bytes; the row offset is
    // computed in size_t.
    for (int row = firstRow; row < area.bottom; row += step)
      blendRow(destination.pixels + static_cast<std::size_t>(row) * destination.pitch + area.left * 2,
               source.pixels + static_cast<std::size_t>(row) * source.pitch + area.left * 2, area.width(), a, b,
               layout565, keyed != 0, key);
  }
  back.unlock();
  buffer.unlock();
}
