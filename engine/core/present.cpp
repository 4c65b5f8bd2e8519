/*
 * Composes the interface over the back surface, draws the software pointer and shows the frame.
 * Unless compositionSwitch is 1, QxWorldPresent composes the screen rectangle and each rectangle
 * reported by QxUiComposedRects. It then calls QxPresentFrame, which flips in full screen or blits
 * the back surface to the window's position. QxPresentFrame restores lost surfaces and retries
 * while the surface is still drawing. The other functions clear, lock and unlock the back surface
 * and query free video memory.
 */
#include "engine/core/present.h"

#include <algorithm>

#include "engine/core/cursor.h"
#include "engine/core/display.h"
#include "engine/core/engine_lock.h"
#include "engine/core/input.h"
#include "engine/core/interface_buffer.h"
#include "engine/core/surface_ops.h"
#include "engine/core/world.h"
#include "engine/twod/ui_window.h"

namespace {

using platform::Result;

// The pointer image at the mouse position less its hot spot, cut at every display edge.
void drawSoftwarePointer() {
  const QxSoftwarePointer& pointer = g_softwarePointer;
  if (!pointer.surface || pointer.source.empty()) return;
  platform::Rect source = pointer.source;
  int x = g_mouse.x - pointer.hotX;
  int y = g_mouse.y - pointer.hotY;
  // Example: mouse x 5 with hotX 8 gives x = -3, so source.left moves right by 3 and the image
  // starts at the display edge.
  if (x < 0) {
    source.left -= x;
    x = 0;
  }
  if (y < 0) {
    source.top -= y;
    y = 0;
  }
  // Example: display width 640 with x = 630 caps the source at 10 pixels wide.
  source.right = std::min(source.right, source.left + g_world->displayWidth - x);
  source.bottom = std::min(source.bottom, source.top + g_world->displayHeight - y);
  if (source.empty()) return;
  QxBlitWaiting(*g_world->back, QxRect(x, y, source.width(), source.height()), *pointer.surface, source,
                platform::blit_flag::KeySource);
}

void composeWindowRect(int x, int y, int width, int height) {
  QxComposeRect(x, y, width, height, g_world->compositionMode, g_world->compositionOpacity);
}

}  // namespace

Result QxPresentFrame() {
  QxEngineLock lock;
  if (!g_world || !g_world->primary || !g_world->back) return Result::Failed;
  // The pointer is drawn into the back surface, so it appears in the frame shown below.
  drawSoftwarePointer();
  Result result;
  do {
    if (g_qx.fullScreen) {
      result = g_world->primary->flip();
    } else {
      const platform::Rect whole = QxRect(0, 0, g_world->displayWidth, g_world->displayHeight);
      const platform::Rect client =
          QxRect(g_world->windowX, g_world->windowY, g_world->displayWidth, g_world->displayHeight);
      result = g_world->primary->blit(&client, *g_world->back, &whole, 0);
    }
    // The restore result replaces the present result; only StillDrawing loops again, so a
    // successful restore ends the loop with Ok.
    if (result == Result::SurfaceLost) result = QxDisplayRestoreSurfaces();
  } while (result == Result::StillDrawing);
  return result;
}

int QxWorldPresent() {
  if (!g_qx.ready) return -1;
  QxEngineLock lock;
  if (!g_world) return -1;
  // A compositionSwitch of 1 presents the back surface without composing the interface.
  if (g_world->compositionSwitch != 1) {
    QxComposeRect(g_world->screenX, g_world->screenY, g_world->screenWidth, g_world->screenHeight,
                  g_world->compositionMode, g_world->compositionOpacity);
    QxUiComposedRects(composeWindowRect);
  }
  return static_cast<int>(QxPresentFrame());
}

void QxWorldClearRect(int x, int y, int width, int height) {
  if (!QxEngineHasWorld() || !g_world->back) return;
  QxEngineLock lock;
  QxFillWaiting(*g_world->back, QxRect(x, y, width, height), 0);
}

void* QxWorldLockSurface(int* bitsPerPixel, int* pitch) {
  // Both outputs are zeroed first, so every failure leaves them 0.
  if (bitsPerPixel) *bitsPerPixel = 0;
  if (pitch) *pitch = 0;
  if (!QxEngineHasWorld() || !g_world->back) return nullptr;
  platform::Surface::Locked locked;
  // On success the back surface stays locked until QxWorldUnlockSurface.
  if (QxLockWaiting(*g_world->back, locked, 1000) != Result::Ok) return nullptr;
  if (bitsPerPixel) *bitsPerPixel = g_qx.displayBitsPerPixel;
  if (pitch) *pitch = locked.pitch;
  return locked.pixels;
}

void QxWorldUnlockSurface() {
  if (QxEngineHasWorld() && g_world->back) g_world->back->unlock();
}

long long QxDisplayGetFreeTextureMemory() {
  if (!QxEngineHasWorld() || !g_world->display) return 0;
  // Returns 0 without a world or display.
  return g_world->display->freeVideoMemory();
}
