/*
 * Creates, tears down and maintains the engine window and the display objects of its world. The
 * window is made once and reused, and the world is set up through the hardware or software path.
 * Lost surfaces are restored, locks are dropped on deactivation, and the software renderer's
 * half-height mode can be switched. g_world points at the world from the start of set-up, and most
 * functions here do nothing without it. Release and restore hold the engine lock while they run.
 */
#include "engine/core/display.h"

#include <algorithm>

#include "engine/core/cursor.h"
#include "engine/core/display_state.h"
#include "engine/core/engine_lock.h"
#include "engine/core/interface_buffer.h"
#include "engine/core/pools.h"
#include "engine/core/present.h"
#include "engine/core/world.h"
#include "engine/render/device_texture.h"
#include "engine/render/viewport.h"
#include "engine/twod/qx_sprite_system.h"
#include "platform/pointer.h"

namespace {
constexpr const char* kWindowClass = "Qx3DCVEXO";
}

QxWorld* QxDisplayCreateWindow(const char* title, int x, int y, int width, int height) {
  // Hardware rendering falls back to software when no driver reports 3D hardware. Software
  // rendering caps the window at 640 × 480, so 800 × 600 becomes 640 × 480.
  if (g_qx.hardwareRendering && !QxDisplayEnumDrivers(nullptr)) g_qx.hardwareRendering = 0;
  if (!g_qx.hardwareRendering) {
    width = std::min(width, 640);
    height = std::min(height, 480);
  }
  QxWorld* world = QxWorldAlloc(title, x, y, width, height);
  g_world = world;
  // An existing engine window is reused: it is resized only in windowed mode. A new full-screen
  // window is a popup placed at (0, 0).
  if (g_qx.mainWindow && platform::windowExists(g_qx.mainWindow)) {
    if (!g_qx.fullScreen) platform::setWindowSize(g_qx.mainWindow, width, height);
  } else {
    const auto style = g_qx.fullScreen ? platform::WindowStyle::Popup : platform::WindowStyle::Overlapped;
    if (g_qx.fullScreen) x = y = 0;
    g_qx.mainWindow = platform::createWindow(kWindowClass, world->title, style, x, y, width, height);
  }
  if (!g_qx.mainWindow) {
    QxErrorBox("Can't create a graphics window");
    // g_world is cleared before the world is deleted.
    g_world = nullptr;
    QxWorldDelete(world);
    return nullptr;
  }
  world->window = g_qx.mainWindow;
  platform::showWindow(g_qx.mainWindow);
  const int ready = g_qx.hardwareRendering ? QxDisplaySetupHardware(world) : QxDisplaySetupSoftware(world);
  if (!ready) {
    // The set-up has already released its display objects. Here the world itself is freed and null
    // returned.
    QxWorldFree(1);
    return nullptr;
  }
  return world;
}

void QxDisplayRelease(QxWorld* world) {
  if (!world) return;
  QxEngineLock lock;
  QxCursorReset();
  // In full screen, the desktop mode and normal cooperation are restored before any object is
  // dropped.
  if (world->display && g_qx.fullScreen) {
    world->display->restoreDisplayMode();
    world->display->setCooperativeLevel(world->window, platform::CooperativeLevel::Normal, false);
  }
  platform::setSystemCursor(platform::SystemCursor::Arrow);
  // Device-side objects (lights, materials, device, depth buffer, Direct3D) go first. Then the
  // interface target and buffer, and finally the back, primary, clipper and display objects.
  g_display.indexBuffer = {};
  g_display.vertexBuffer = {};
  world->deviceLightCount = 0;
  for (auto& light : world->deviceLights) light.reset();
  for (auto& companion : world->deviceLightCompanions) companion.reset();
  world->defaultMaterial.reset();
  world->softwareDefaultMaterial.reset();
  world->device.reset();
  world->zBuffer.reset();
  world->zBufferPresent = 0;
  world->direct3d.reset();
  g_interfaceTarget = QxInterfaceTarget{};
  world->interfaceBuffer.reset();
  world->back.reset();
  world->primary.reset();
  world->clipper.reset();
  world->display.reset();
}

void QxDisplayDestroyWindow(QxWorld* world) {
  // The flag is 1 only while the platform call runs. The main-window handle is cleared even when a
  // world's window was passed in.
  g_qx.destroyingWindow = 1;
  platform::destroyWindow(world ? world->window : g_qx.mainWindow);
  g_qx.mainWindow = 0;
  g_qx.destroyingWindow = 0;
}

void QxDisplayFlipToGdi() {
  if (g_world && g_world->display) g_world->display->flipToGdi();
}

platform::Result QxDisplayRestoreSurfaces() {
  QxEngineLock lock;
  // Returns Ok without doing anything when there is no primary or it is not lost.
  if (!g_world || !g_world->primary || !g_world->primary->isLost()) return platform::Result::Ok;
  platform::Result result = g_world->primary->restore();
  // The first failure is kept: later restores still run but cannot overwrite it. For example, if
  // the primary succeeds, the back fails and the depth buffer succeeds, the back's error is
  // returned.
  const auto keep = [&](platform::Result next) {
    if (result == platform::Result::Ok) result = next;
  };
  // In a flip chain, the back is the primary's own back buffer and comes back with it, so only a
  // separate back is restored here.
  if (g_world->back && g_world->back != g_world->primary->backBuffer()) keep(g_world->back->restore());
  if (g_world->device && g_world->zBuffer) keep(g_world->zBuffer->restore());
  // Textures, overlays, other surfaces and the pointer are restored too, but their results do not
  // affect the returned value.
  QxTexturesRestore();
  QxViewportOverlaysRestore();
  QxSurfaceRestoreAll();
  if (g_softwarePointer.surface && g_softwarePointer.surface->restore() == platform::Result::Ok) QxCursorSelect(-1);
  return result;
}

void QxDisplayUnlockSurfaces() {
  if (!g_world) return;
  if (g_world->interfaceBuffer && g_world->interfaceBuffer->isLocked()) QxWorldUnlockInterfaceBuffer();
  if (g_world->back && g_world->back->isLocked()) g_world->back->unlock();
}

void QxDisplaySetSoftwareQuality(int halfHeight, int interlaced) {
  // Any non-zero argument switches half-height mode on.
  const int on = halfHeight != 0;
  if (!g_qx.hardwareRendering && g_world && g_world->back) {
    // Only on the software path with a back surface: the screen is cleared and presented before
    // any viewport changes.
    QxWorldClearRect(0, 0, g_world->displayWidth, g_world->displayHeight);
    QxPresentFrame();
    // On a change, every live viewport's y and height are halved or doubled (480 to 240 and back),
    // and its colour buffer is rebuilt zero-filled.
    if (on != g_qx.softwareHalfHeight) {
      for (QxViewport* viewport : g_viewports.slots) {
        if (!viewport) continue;
        viewport->y = on ? viewport->y / 2 : viewport->y * 2;
        viewport->height = on ? viewport->height / 2 : viewport->height * 2;
        viewport->colourBuffer.assign(static_cast<std::size_t>(std::max(viewport->width, 0)) *
                                          static_cast<std::size_t>(std::max(viewport->height, 0)),
                                      0);
      }
    }
  }
  // The flags are stored on either path. QxSoftViewportCreate reads softwareHalfHeight when it
  // next builds a viewport.
  g_qx.softwareHalfHeight = on;
  g_qx.softwareInterlaced = interlaced != 0;
}
