#include <algorithm>
#include <cstring>

#include "engine/core/display_format.h"
#include "engine/core/qx_display.h"
#include "engine/core/world.h"
#include "engine/render/qx_render.h"

std::uint32_t QxColorMake(int red, int green, int blue) {
  return g_qx.ready ? QxColorPackDisplay(red, green, blue) : 0;
}

std::uint8_t* QxWorldReadRect(std::uint8_t* buffer, int x, int y, int width, int height) {
  if (!QxEngineHasWorld() || !g_world->back) return nullptr;
  const int screenWidth = g_world->back->width();
  const int screenHeight = g_world->back->height();
  if (x >= screenWidth || y >= screenHeight) return nullptr;
  x = std::max(x, 0);
  y = std::max(y, 0);
  width = std::min(width, screenWidth - x);
  height = std::min(height, screenHeight - y);
  if (width <= 0 || height <= 0) return nullptr;
  int bitsPerPixel = 0, pitch = 0;
  const auto* pixels = static_cast<const std::uint8_t*>(QxWorldLockSurface(&bitsPerPixel, &pitch));
  if (!pixels) return nullptr;
  const auto pixelBytes = static_cast<std::size_t>(bitsPerPixel / 8);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * pixelBytes;
  if (!buffer) buffer = new std::uint8_t[rowBytes * static_cast<std::size_t>(height)];
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* source = pixels + static_cast<std::size_t>(y + row) * static_cast<std::size_t>(pitch) +
                                 static_cast<std::size_t>(x) * pixelBytes;
    std::memcpy(buffer + rowBytes * static_cast<std::size_t>(row), source, rowBytes);
  }
  QxWorldUnlockSurface();
  return buffer;
}
