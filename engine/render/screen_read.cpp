#include <algorithm>
#include <cstring>

#include "engine/core/display_format.h"
#include "engine/core/surface_ops.h"
#include "engine/core/world.h"
#include "engine/render/qx_render.h"

namespace {
constexpr int kLockTries = 1000;
}

std::uint32_t QxColorMake(int red, int green, int blue) {
  return g_qx.ready ? QxColorPackDisplay(red, green, blue) : 0;
}

std::uint8_t* QxWorldReadRect(std::uint8_t* buffer, int x, int y, int width, int height) {
  if (!QxEngineHasWorld() || !g_world->back) return nullptr;
  platform::Surface& back = *g_world->back;
  const int screenWidth = back.width();
  const int screenHeight = back.height();
  if (x >= screenWidth || y >= screenHeight) return nullptr;
  x = std::max(x, 0);
  y = std::max(y, 0);
  width = std::min(width, screenWidth - x);
  height = std::min(height, screenHeight - y);
  if (width <= 0 || height <= 0) return nullptr;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(platform::bytesPerPixel(back.format()));
  platform::Surface::Locked locked;
  if (QxLockWaiting(back, locked, kLockTries) != platform::Result::Ok) return nullptr;
  if (!buffer) buffer = new std::uint8_t[rowBytes * static_cast<std::size_t>(height)];
  const std::size_t pixelBytes = static_cast<std::size_t>(platform::bytesPerPixel(back.format()));
  for (int row = 0; row < height; ++row)
    std::memcpy(buffer + rowBytes * static_cast<std::size_t>(row),
                locked.pixels + static_cast<std::size_t>(y + row) * static_cast<std::size_t>(locked.pitch) +
                    static_cast<std::size_t>(x) * pixelBytes,
                rowBytes);
  back.unlock();
  return buffer;
}
