// The software rasteriser's drawing state, its frame clears and its fixed-point divisions.
#include <algorithm>
#include <cstdint>

#include "engine/render/qx_soft_raster.h"
#include "engine/render/soft_fixed.h"

// The one drawing state that the clears here and the triangle set-up read: screen size, origin,
// bottom row and depth buffer.
QxSoftDrawState g_qxSoft;

int QxSoftClearDepth() {
  const QxSoftDrawState& s = g_qxSoft;
  const std::int32_t rows = s.bottom - s.originY + 1;
  if (s.depth && s.depthWidth > 0 && rows > 0) {
    // Fills every depth row from originY to bottom with 0xFFFF, the farthest depth, so a pixel
    // drawn next passes the strictly-nearer test unless its depth is 0xFFFF.
    std::fill_n(s.depth, static_cast<std::int64_t>(rows) * s.depthWidth, std::uint16_t{0xFFFF});
  }
  return -1;
}

QxSoftRect QxSoftViewportClearRect(int x, int y, int width, int height, int halfHeight, int screenWidth,
                                   int screenHeight) {
  // With halfHeight the vertical edges double: y 10 and height 20 give top 20 and bottom 60, and
  // each edge is then clamped into the screen.
  const int scale = halfHeight ? 2 : 1;
  QxSoftRect rect{x, y * scale, x + width, (y + height) * scale};
  rect.left = std::clamp(rect.left, 0, screenWidth);
  rect.right = std::clamp(rect.right, 0, screenWidth);
  rect.top = std::clamp(rect.top, 0, screenHeight);
  rect.bottom = std::clamp(rect.bottom, 0, screenHeight);
  return rect;
}

// The dividend is scaled first so the quotient keeps 16, 8 or 23 fraction bits before Wrap32:
// QxFixDiv16(3, 2) is 98304, which is 1.5 in 16.16.
std::int32_t QxFixDiv16(std::int64_t a, std::int32_t b) { return qxsoft::Wrap32(a * 65536 / b); }
std::int32_t QxFixDiv8(std::int64_t a, std::int32_t b) { return qxsoft::Wrap32(a * 256 / b); }
std::int32_t QxFixDiv23(std::int64_t a, std::int32_t b) { return qxsoft::Wrap32(a * 8388608 / b); }
