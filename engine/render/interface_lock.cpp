/*
 * Makes the interface buffer the target of 2D drawing: it creates the buffer if needed, locks it
 * under the engine lock with up to kLockTries attempts, then points the interface target at the
 * locked pixels and resets the pen.
 */
#include "engine/core/engine_lock.h"
#include "engine/core/interface_buffer.h"
#include "engine/core/qx_display.h"
#include "engine/core/surface_ops.h"
#include "engine/core/world.h"
#include "engine/render/qx_render.h"
#include "engine/twod/draw_target.h"

namespace {
constexpr int kLockTries = 1000;
}

int QxInterfaceLock() {
  if (!QxEngineHasWorld()) return 0;
  QxWorldCreateInterfaceBuffer();
  if (!g_world->interfaceBuffer) return 0;
  // The engine lock is held for the rest of the function and is released on every return path.
  QxEngineLock lock;  // composition uses the same surface
  platform::Surface& surface = *g_world->interfaceBuffer;
  platform::Surface::Locked locked;
  if (QxLockWaiting(surface, locked, kLockTries) != platform::Result::Ok) {
    surface.unlock();
    QxErrorBox("Can't lock interface buffer for game world (UI01)");
    return 0;
  }
  // The target keeps the locked pixel pointer and pitch, so 2D drawing works only while the
  // surface stays locked.
  g_interfaceTarget = QxInterfaceTarget{locked.pixels, locked.pitch};
  QxDrawResetPen();
  return 1;
}
