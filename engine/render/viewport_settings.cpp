/*
 * Viewport setters that do nothing until the engine is ready or when the handle resolves to no
 * viewport. The rectangle is stored on the record first and then passed either to the hardware
 * device or to the software renderer.
 */
#include "engine/core/display.h"
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/qx_render.h"
#include "engine/render/viewport.h"

void QxViewportSetRect(QxHandle viewport, int x, int y, int width, int height) {
  if (!g_qx.ready) return;
  QxViewport* record = QxViewportLookup(viewport);
  if (!record) return;
  record->x = x;
  record->y = y;
  record->width = width;
  record->height = height;
  if (g_qx.hardwareRendering)
    QxDeviceViewportSetRect(record, x, y, width, height, 0);
  else
    QxSoftViewportResize(record, x, y, width, height);
}

void QxViewportSetCamera(QxHandle viewport, QxHandle node) {
  if (!g_qx.ready) return;
  if (QxViewport* record = QxViewportLookup(viewport)) record->camera = QxNodeLookup(node);
}
