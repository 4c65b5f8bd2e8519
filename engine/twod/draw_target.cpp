#include "engine/twod/draw_target.h"

#include "engine/core/world.h"

// The display does not create an interface buffer yet, so there is nothing to draw on.
QxCanvas QxDrawCanvas() { return QxCanvas{}; }

QxDrawSession::QxDrawSession() : canvas_(QxDrawCanvas()) {}
QxDrawSession::~QxDrawSession() = default;

std::uint32_t QxDrawColour(int r, int g, int b) {
  const std::uint32_t red = static_cast<std::uint32_t>(r) & 0xFF, green = static_cast<std::uint32_t>(g) & 0xFF,
                      blue = static_cast<std::uint32_t>(b) & 0xFF;
  if (g_qx.displayBitsPerPixel != 16) return red << 16 | green << 8 | blue;
  switch (g_qx.pixelFormatCode) {
    case 1: return (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3;
    case 2: return (blue >> 3) << 11 | (green >> 2) << 5 | red >> 3;
    case 3: return (red >> 3) << 10 | (green >> 3) << 5 | blue >> 3;
    case 5: return 0xF000 | (red >> 4) << 8 | (green >> 4) << 4 | blue >> 4;
    default: return (blue >> 3) << 10 | (green >> 3) << 5 | red >> 3;
  }
}

// Frame chains carry no frames yet.
void QxDrawImageOn(const QxCanvas&, int, int, QxHandle) {}
