/*
 * Renders a viewport by handle; only the 3D-device path draws here, so in software mode a valid
 * call has no effect.
 */
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/hw_pass.h"
#include "engine/render/qx_render.h"
#include "engine/render/viewport.h"

void QxViewportRender(QxHandle viewport, int clearColour, int clearDepth) {
  if (!QxEngineHasWorld()) return;
  QxViewport* record = QxViewportLookup(viewport);
  if (!record) return;
  if (g_qx.hardwareRendering) QxHwRenderViewport(*record, clearColour, clearDepth);
}
