#include "engine/core/display.h"

#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/viewport.h"

namespace {
constexpr const char* kWindowClass = "Qx3DCVEXO";
}

QxWorld* QxDisplayCreateWindow(const char* title, int x, int y, int width, int height) {
  if (!g_qx.hardwareRendering) {
    if (width > 640) width = 640;
    if (height > 480) height = 480;
  }
  QxWorld* world = QxWorldAlloc(title, x, y, width, height);
  g_world = world;
  if (!g_qx.mainWindow || !platform::windowExists(g_qx.mainWindow)) {
    const auto style = g_qx.fullScreen ? platform::WindowStyle::Popup : platform::WindowStyle::Overlapped;
    if (g_qx.fullScreen) {
      x = 0;
      y = 0;
    }
    g_qx.mainWindow = platform::createWindow(kWindowClass, world->title, style, x, y, width, height);
  } else if (!g_qx.fullScreen) {
    platform::setWindowSize(g_qx.mainWindow, width, height);
  }
  if (!g_qx.mainWindow) {
    QxErrorBox("Can't create a graphics window");
    g_world = nullptr;
    QxWorldDelete(world);
    return nullptr;
  }
  world->window = g_qx.mainWindow;
  platform::showWindow(g_qx.mainWindow);
  return world;
}

void QxDisplayRelease(QxWorld*) {}

void QxDisplayDestroyWindow(QxWorld* world) {
  g_qx.destroyingWindow = 1;
  platform::destroyWindow(world ? world->window : g_qx.mainWindow);
  g_qx.mainWindow = 0;
  g_qx.destroyingWindow = 0;
}

void QxDisplayFlipToGdi() {}
int QxDisplayRestoreSurfaces() { return 1; }
void QxDisplayUnlockSurfaces() {}

void QxViewportDestroy(QxHandle viewport) {
  if (viewport == 0) return;
  QxViewport* record = QxViewportLookup(viewport);
  if (!record || (g_world && record == g_world->currentViewport)) return;
  g_viewports.vacate(record->slot);
  delete record;
}

void QxDisplaySetSoftwareQuality(int halfHeight, int interlaced) {
  g_qx.softwareHalfHeight = halfHeight != 0;
  g_qx.softwareInterlaced = interlaced != 0;
}
void QxViewportReleaseDevice(QxViewport*) {}
