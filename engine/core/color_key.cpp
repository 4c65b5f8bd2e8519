#include <cstring>

#include "engine/core/display.h"
#include "engine/core/surface_ops.h"

// The colour is written at (0, 0) through the device context, read back as the surface's own
// pixel value and the pixel put back: the key is the value the surface stores for the colour.
std::int64_t QxSurfaceSetColorKey(platform::Surface* surface, std::int64_t colour) {
  if (!surface) return -1;
  std::uint32_t remembered = 0;
  bool replaced = false;
  if (colour != -1 && surface->getDcPixel(0, 0, remembered) == platform::Result::Ok)
    replaced = surface->setDcPixel(0, 0, static_cast<std::uint32_t>(colour)) == platform::Result::Ok;
  platform::Surface::Locked locked;
  std::int64_t value = -1;
  if (QxLockWaiting(*surface, locked) == platform::Result::Ok) {
    const int bits = surface->format().bitsPerPixel ? surface->format().bitsPerPixel : 8;
    std::uint32_t first = 0;
    std::memcpy(&first, locked.pixels, static_cast<std::size_t>(platform::bytesPerPixel(surface->format())));
    if (bits < 32) first &= (1u << bits) - 1;
    value = first;
    surface->unlock();
  }
  if (replaced) surface->setDcPixel(0, 0, remembered);
  if (value >= 0) {
    const auto key = static_cast<std::uint32_t>(value);
    surface->setColourKey(platform::ColourKey{key, key});
  }
  return value;
}
