/*
 * Turns colour components into display pixels and copies rectangles of the back surface into
 * memory. QxWorldReadRect clamps the rectangle to the surface, allocates a buffer at the display's
 * bytes per pixel when given none, and hands the copy to QxBackSurfaceReadRows, which checks
 * bounds, locks the surface and copies one row at a time across its pitch.
 */
#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/core/display_format.h"
#include "engine/core/qx_display.h"
#include "engine/core/world.h"
#include "engine/render/qx_render.h"
#include "engine/render/screen_read.h"

std::uint32_t QxColorMake(int red, int green, int blue) {
  // Before the engine is ready every colour is 0.
  return g_qx.ready ? QxColorPackDisplay(red, green, blue) : 0;
}

bool QxBackSurfaceReadRows(std::uint8_t* buffer, int x, int y, int width, int rows) {
  if (!buffer || !QxEngineHasWorld() || !g_world->back) return false;
  const platform::Surface& back = *g_world->back;
  // Comparing against the surface size minus width and rows keeps the bound test from overflowing
  // on large inputs.
  if (x < 0 || y < 0 || width <= 0 || rows <= 0 || x > back.width() - width || y > back.height() - rows) return false;
  int bitsPerPixel = 0, pitch = 0;
  const auto* pixels = static_cast<const std::uint8_t*>(QxWorldLockSurface(&bitsPerPixel, &pitch));
  if (!pixels) return false;
  const auto pixelBytes = static_cast<std::size_t>(bitsPerPixel / 8);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * pixelBytes;
  for (int row = 0; row < rows; ++row) {
    const std::uint8_t* source = pixels + static_cast<std::size_t>(y + row) * static_cast<std::size_t>(pitch) +
                                 static_cast<std::size_t>(x) * pixelBytes;
    std::memcpy(buffer + rowBytes * static_cast<std::size_t>(row), source, rowBytes);
  }
  QxWorldUnlockSurface();
  return true;
}

std::uint8_t* QxWorldReadRect(std::uint8_t* buffer, int x, int y, int width, int height) {
  if (!QxEngineHasWorld() || !g_world->back) return nullptr;
  const int screenWidth = g_world->back->width();
  const int screenHeight = g_world->back->height();
  // A negative x or y is only moved to 0, without shrinking the width, so (-10, 0, 50 wide) reads
  // 50 columns from column 0.
  if (x >= screenWidth || y >= screenHeight) return nullptr;
  x = std::max(x, 0);
  y = std::max(y, 0);
  width = std::min(width, screenWidth - x);
  height = std::min(height, screenHeight - y);
  if (width <= 0 || height <= 0) return nullptr;
  std::unique_ptr<std::uint8_t[]> own;
  if (!buffer) {
    const auto pixelBytes = static_cast<std::size_t>(g_qx.displayBitsPerPixel / 8);
    own.reset(new std::uint8_t[static_cast<std::size_t>(width) * pixelBytes * static_cast<std::size_t>(height)]);
    buffer = own.get();
  }
  if (!QxBackSurfaceReadRows(buffer, x, y, width, height)) return nullptr;
  // Once the copy succeeds, the caller owns the buffer allocated with new[]; on failure unique_ptr
  // frees it.
  own.release();
  return buffer;
}
