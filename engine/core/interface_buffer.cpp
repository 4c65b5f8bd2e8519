/*
 * Creates the world's interface buffer in system memory at the display size, fills rectangles of
 * it, unlocks it, and clips compose requests to the display before passing them to QxComposeRect
 * under the engine lock. At 16 bits per pixel, creation also sets the buffer's colour key from the
 * world's transparent colour, stores the returned pixel value and fills the whole buffer with it,
 * so the buffer starts fully transparent. Unlocking resets g_interfaceTarget, so the 2D drawing
 * routines see no locked buffer.
 */
#include "engine/core/interface_buffer.h"

#include "engine/core/display.h"
#include "engine/core/display_format.h"
#include "engine/core/engine_lock.h"
#include "engine/core/surface_ops.h"
#include "engine/core/world.h"

QxInterfaceTarget g_interfaceTarget;

void QxWorldCreateInterfaceBuffer() {
  // An existing buffer makes this return early, so repeated calls create only one buffer.
  if (!QxEngineHasWorld() || !g_world->display || g_world->interfaceBuffer) return;
  QxEngineLock lock;
  platform::SurfaceDesc desc;
  desc.width = g_world->displayWidth;
  desc.height = g_world->displayHeight;
  desc.memory = platform::MemoryPlace::System;
  if (g_world->display->createSurface(desc, g_world->interfaceBuffer) != platform::Result::Ok) {
    QxErrorBox("Can't create interface buffer for game world (W03)");
    return;
  }
  // At other depths no colour key is set and the buffer is not pre-filled.
  if (g_qx.displayBitsPerPixel != 16) return;
  const QxRgb8 colour = g_world->interfaceTransparentColour;
  const std::int64_t key =
      QxSurfaceSetColorKey(g_world->interfaceBuffer.get(), platform::colourRef({colour.r, colour.g, colour.b}));
  // A negative key reports failure; the stored transparent pixel keeps its old value.
  if (key < 0) return;
  g_world->interfaceTransparentPixel = static_cast<std::uint32_t>(key);
  QxFillWaiting(*g_world->interfaceBuffer, g_world->interfaceBuffer->bounds(), static_cast<std::uint32_t>(key));
}

void QxWorldFillInterfaceRect(int x, int y, int width, int height, int r, int g, int b) {
  if (!QxEngineHasWorld() || !g_world->interfaceBuffer) return;
  QxEngineLock lock;
  QxFillWaiting(*g_world->interfaceBuffer, QxRect(x, y, width, height), QxColorPackDisplay(r, g, b));
}

void QxWorldUnlockInterfaceBuffer() {
  if (!QxEngineHasWorld() || !g_world->interfaceBuffer) return;
  g_world->interfaceBuffer->unlock();
  g_interfaceTarget = QxInterfaceTarget{};
}

void QxWorldComposeRect(int x, int y, int width, int height, int keyed, float opacity) {
  if (!QxEngineHasWorld()) return;
  // Left and top clipping shrink the size by the overhang: x = -10 with width 50 becomes x = 0
  // with width 40.
  if (x < 0) {
    width += x;
    x = 0;
  }
  if (y < 0) {
    height += y;
    y = 0;
  }
  // With a display width of 640, x = 600 and width 100 become width 40.
  if (x + width > g_world->displayWidth) width = g_world->displayWidth - x;
  if (y + height > g_world->displayHeight) height = g_world->displayHeight - y;
  QxEngineLock lock;
  QxComposeRect(x, y, width, height, keyed, opacity);
}
