/*
 * Builds a viewport record with its rectangle, backs it with a 3D-device or software viewport by
 * rendering mode, and stores it in the viewport pool; the handle is the pool slot ORed with the
 * viewport kind, and 0 means failure.
 */
#include "engine/render/viewport.h"

#include "engine/core/display.h"
#include "engine/core/pools.h"
#include "engine/core/world.h"

QxHandle QxViewportCreate(int x, int y, int width, int height) {
  if (!g_qx.ready) return 0;
  auto* viewport = new QxViewport;
  viewport->x = x;
  viewport->y = y;
  viewport->width = width;
  viewport->height = height;
  const int built = g_qx.hardwareRendering ? QxDeviceViewportCreate(viewport, x, y, width, height)
                                           : QxSoftViewportCreate(viewport, x, y, width, height);
  if (!built) {
    delete viewport;
    return 0;
  }
  // A full pool undoes the backing before the fatal error.
  const int slot = g_viewports.freeSlot();
  if (slot < 0) {
    QxViewportReleaseDevice(viewport);
    delete viewport;
    QxFatalError("No more viewport available. (VP01)");
    return 0;
  }
  viewport->slot = slot;
  g_viewports.put(slot, viewport);
  return static_cast<QxHandle>(slot) | kQxKindViewport;
}
