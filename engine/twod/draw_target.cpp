#include "engine/twod/draw_target.h"

#include "engine/core/display_format.h"
#include "engine/core/interface_buffer.h"
#include "engine/core/qx_display.h"
#include "engine/core/surface_ops.h"
#include "engine/core/world.h"
#include "platform/surface.h"

namespace {

// Creates the interface buffer when needed, locks it and makes it the drawing target.
void lockInterface() {
  QxWorldCreateInterfaceBuffer();
  if (!g_world->interfaceBuffer) return;
  platform::Surface::Locked locked;
  if (QxLockWaiting(*g_world->interfaceBuffer, locked) != platform::Result::Ok) {
    QxWorldUnlockInterfaceBuffer();
    QxErrorBox("Can't lock interface buffer for game world (UI01)");
    return;
  }
  g_interfaceTarget = QxInterfaceTarget{locked.pixels, locked.pitch};
  QxDrawResetPen();
}

}  // namespace

QxCanvas QxDrawCanvas() {
  QxCanvas canvas;
  if (!QxEngineHasWorld() || !g_world->interfaceBuffer || !g_interfaceTarget.pixels) return canvas;
  canvas.pixels = g_interfaceTarget.pixels;
  canvas.pitch = g_interfaceTarget.pitch;
  canvas.bitsPerPixel = g_qx.displayBitsPerPixel;
  canvas.width = g_world->interfaceBuffer->width();
  canvas.height = g_world->interfaceBuffer->height();
  return canvas;
}

QxDrawSession::QxDrawSession() {
  if (!QxEngineHasWorld()) return;
  lockInterface();
  canvas_ = QxDrawCanvas();
}

QxDrawSession::~QxDrawSession() {
  if (canvas_.pixels) QxWorldUnlockInterfaceBuffer();
}

// Frame chains carry no frames yet.
void QxDrawImageOn(const QxCanvas&, int, int, QxHandle) {}
