/*
 * Draws a viewport's overlay frames onto the world's back surface, and refills overlay surfaces
 * after a display loss. Clearing a viewport on the 3D device draws its twelve overlay slots in
 * order right after the clear. Each slot shows only the first frame of its chain, either stretched
 * over the viewport or placed at its offsets.
 */
#include <algorithm>
#include <cstring>

#include "engine/core/pools.h"
#include "engine/core/surface_ops.h"
#include "engine/core/world.h"
#include "engine/render/qx_render.h"
#include "engine/render/viewport.h"
#include "engine/scene/frame_chain.h"
#include "platform/device3d.h"

namespace {

// Half-height software rendering keeps every second row of the back surface.
int rowScale() { return !g_qx.hardwareRendering && g_qx.softwareHalfHeight ? 2 : 1; }

// The frame stretched over the whole viewport: its own size from the slot's offsets, cut to the frame.
void drawStretched(const QxViewport& viewport, const QxViewportOverlay& overlay, const QxFrame& frame,
                   platform::Surface& back) {
  // Rectangles are left, top, right, bottom: with a 64-pixel-wide frame, xOffset 16 takes columns
  // 16 to 64 and xOffset -16 takes columns 0 to 48.
  const platform::Rect source{std::max(overlay.xOffset, 0), std::max(overlay.yOffset, 0),
                              std::min(overlay.xOffset + frame.width, frame.width),
                              std::min(overlay.yOffset + frame.height, frame.height)};
  if (source.empty()) return;
  const int scale = rowScale();
  // The destination covers the whole viewport, with its rows multiplied by rowScale in half-height
  // software mode.
  const platform::Rect destination{viewport.x, viewport.y * scale, viewport.x + viewport.width,
                                   (viewport.y + viewport.height) * scale};
  QxBlitWaiting(back, destination, *overlay.surface, source, 0);
}

// The frame placed at the slot's offsets inside the viewport; an offset below 1 places it at
// the viewport's edge and cuts that many pixels off the frame instead.
void drawPlaced(const QxViewport& viewport, const QxViewportOverlay& overlay, const QxFrame& frame,
                platform::Surface& back) {
  const int sourceX = overlay.xOffset < 1 ? -overlay.xOffset : 0;
  const int sourceY = overlay.yOffset < 1 ? -overlay.yOffset : 0;
  // Example: a 320-wide viewport and a 64-wide frame at xOffset -10 copy 54 columns, starting at
  // frame column 10, to the viewport's left edge; at xOffset 300 only 20 columns fit.
  const int width = std::min(frame.width - sourceX, viewport.width - std::max(overlay.xOffset, 0));
  const int height = std::min(frame.height - sourceY, viewport.height - std::max(overlay.yOffset, 0));
  if (width <= 0 || height <= 0) return;
  const int x = viewport.x + std::max(overlay.xOffset, 0);
  const int y = viewport.y + std::max(overlay.yOffset, 0);
  const int scale = rowScale();
  // Only the source rows are multiplied by rowScale; the destination keeps the viewport's own row
  // numbers.
  const platform::Rect source{sourceX, sourceY * scale, sourceX + width, (sourceY + height) * scale};
  QxBlitWaiting(back, QxRect(x, y, width, height), *overlay.surface, source, 0);
}

// Copies the frame's pixels into the surface row by row, because the locked pitch may differ from
// the frame's row width, clipping to the smaller of the two sizes.
void refill(platform::Surface& surface, const QxFrame& frame) {
  const std::size_t pixelBytes = g_qx.displayBitsPerPixel == 16 ? 2 : 4;
  const int width = std::min(frame.width, surface.width());
  const int rows = std::min(frame.height, surface.height());
  if (width <= 0 || rows <= 0) return;
  const std::size_t frameRow = static_cast<std::size_t>(frame.width) * pixelBytes;
  // A frame whose buffer is shorter than its declared size is skipped; at 16 bits a 64 x 32 frame
  // needs 4096 bytes.
  if (frame.pixels.size() < frameRow * static_cast<std::size_t>(frame.height)) return;
  platform::Surface::Locked locked;
  if (QxLockWaiting(surface, locked, 1000) != platform::Result::Ok) return;
  for (int row = 0; row < rows; ++row)
    std::memcpy(locked.pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(locked.pitch),
                frame.pixels.data() + static_cast<std::size_t>(row) * frameRow,
                static_cast<std::size_t>(width) * pixelBytes);
  surface.unlock();
}

}  // namespace

void QxViewportOverlaysRestore() {
  for (QxViewport* viewport : g_viewports.slots) {
    if (!viewport) continue;
    for (QxViewportOverlay& overlay : viewport->overlays) {
      // A surface that fails to restore is not refilled.
      if (!overlay.surfaceValid || !overlay.surface || overlay.surface->restore() != platform::Result::Ok) continue;
      if (overlay.frame && !overlay.frame->frames.empty()) refill(*overlay.surface, overlay.frame->frames.front());
    }
  }
}

void QxViewportDrawOverlay(QxHandle viewport, int slot) {
  // Slots run from 0 to 11, matching overlays[12], and the world must have a back surface.
  if (!QxEngineHasWorld() || !g_world->back || slot < 0 || slot >= 12) return;
  const QxViewport* record = QxViewportLookup(viewport);
  if (!record) return;
  const QxViewportOverlay& overlay = record->overlays[slot];
  if (!overlay.frame || !overlay.surface || overlay.frame->frames.empty()) return;
  const QxFrame& frame = overlay.frame->frames.front();
  if (overlay.stretch)
    drawStretched(*record, overlay, frame, *g_world->back);
  else
    drawPlaced(*record, overlay, frame, *g_world->back);
}

void QxViewportClear(QxHandle viewport, int clearColour, int clearDepth) {
  if (!QxEngineHasWorld() || (!clearColour && !clearDepth)) return;
  QxViewport* record = QxViewportLookup(viewport);
  if (!record || !record->device) return;
  const platform::Rect area = QxRect(record->x, record->y, record->width, record->height);
  const std::uint32_t flags =
      (clearColour ? platform::clear_flag::Target : 0u) | (clearDepth ? platform::clear_flag::ZBuffer : 0u);
  record->device->clear({&area, 1}, flags, record->packedBackground, 1.0f);
  // Overlays follow the clear in slot order, so a higher slot draws over a lower one.
  for (int slot = 0; slot < 12; ++slot) QxViewportDrawOverlay(viewport, slot);
}
