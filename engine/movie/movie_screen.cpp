/*
 * Puts decoded movie pictures on the world's back surface. QxMovieScreenReady gates every draw.
 * QxMovieScreenDraw clips the 5-6-5 picture to the surface and locks it. It copies rows directly
 * when the surface is 5-6-5, and otherwise converts each pixel to the surface's layout or palette.
 */
#include "engine/movie/movie_screen.h"

#include <algorithm>
#include <cstring>

#include "engine/core/qx_display.h"
#include "engine/core/world.h"
#include "platform/pixel_format.h"
#include "platform/surface.h"

bool QxMovieScreenReady() { return QxEngineHasWorld() && g_world->back; }

void QxMovieScreenClear() { QxWorldClearRect(0, 0, 640, 480); }

void QxMovieScreenPresent() { QxWorldPresent(); }

namespace {

// A 5-6-5 pixel in another layout of the back surface.
std::uint32_t convert(std::uint16_t pixel, const platform::Surface& back) {
  // The 16-bit pixel is unpacked to RGB first, so any target layout can be reached from it.
  const platform::Rgb colour = platform::unpackColour(platform::formats::Rgb565, pixel);
  const platform::PixelFormat& format = back.format();
  // An 8-bit palette surface takes the nearest palette entry instead of packed bits.
  if (format.flags & platform::pixel_flag::PaletteIndexed8) return platform::nearestPaletteIndex(back.palette(), colour);
  return platform::packColour(format, colour);
}

}  // namespace

void QxMovieScreenDraw(const std::vector<std::uint16_t>& pixels, int width, int height, int x, int y) {
  // A buffer smaller than width x height is dropped whole, so row reads never pass its end.
  if (!QxMovieScreenReady() || pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return;
  const platform::Surface& back = *g_world->back;
  // E.g. x = -10, width 100, surface width 640: left 0, right 90, and each source row starts at
  // column left - x = 10.
  const int left = std::max(0, x), top = std::max(0, y);
  const int right = std::min(back.width(), x + width), bottom = std::min(back.height(), y + height);
  // Returns before locking when the picture lies fully off the surface.
  if (left >= right || top >= bottom) return;
  int bits = 0, pitch = 0;
  auto* base = static_cast<std::uint8_t*>(QxWorldLockSurface(&bits, &pitch));
  if (!base) return;
  const bool same = back.format() == platform::formats::Rgb565;
  const int bytes = platform::bytesPerPixel(back.format());
  for (int row = top; row < bottom; ++row) {
    const std::uint16_t* source = pixels.data() + static_cast<std::size_t>(row - y) * static_cast<std::size_t>(width) + (left - x);
    std::uint8_t* destination = base + static_cast<std::size_t>(row) * static_cast<std::size_t>(pitch) + static_cast<std::size_t>(left * bytes);
    if (same) {
      // Same layout means two bytes per pixel, so a row is (right - left) x 2 bytes.
      std::memcpy(destination, source, static_cast<std::size_t>(right - left) * 2);
      continue;
    }
    for (int column = 0; column < right - left; ++column) {
      const std::uint32_t value = convert(source[column], back);
      // Each converted value is written low byte first, bytes per pixel at a time.
      for (int b = 0; b < bytes; ++b) *destination++ = static_cast<std::uint8_t>(value >> (8 * b));
    }
  }
  // Every path that locked reaches this unlock; the early returns happen before locking or when
  // the lock fails.
  QxWorldUnlockSurface();
}
