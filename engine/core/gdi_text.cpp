#include "engine/core/gdi_text.h"

#include "engine/core/qx_display.h"
#include "engine/core/world.h"

namespace {
QxGdiTextCall lastCall;
}

const QxGdiTextCall& QxLastGdiText() { return lastCall; }

void QxDrawTextGdi(int x, int y, const char* text, int r, int g, int b) {
  if (!QxEngineHasWorld() || !g_world->back || !text || !*text) return;
  lastCall = QxGdiTextCall{x, y, text, r, g, b};
}
