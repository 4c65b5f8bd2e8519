/*
 * Sets a viewport's camera node by handle; ignored before the engine is ready or for unknown
 * viewports.
 */
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/qx_render.h"
#include "engine/render/viewport.h"

void QxViewportSetCamera(QxHandle viewport, QxHandle node) {
  if (!g_qx.ready) return;
  if (QxViewport* record = QxViewportLookup(viewport)) record->camera = QxNodeLookup(node);
}
