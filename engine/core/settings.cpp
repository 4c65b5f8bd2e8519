/*
 * Thin links between game code and the engine's process-wide state `g_qx` and the world. The
 * setters store a flag or an index. The getters read back display, camera, statistics and material
 * values, and several of them return 0 or -1 when the engine is not ready or a record is not
 * found.
 */
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/viewport.h"
#include "engine/scene/node.h"

void QxAppAllowInputLanguageChange(int allow) { g_qx.allowInputLanguageChange = allow; }
platform::WindowHandle QxAppGetWindow() { return g_qx.mainWindow; }
void QxDisplaySelectDriver(int index) { g_qx.selectedDriver = index; }
void QxAppSetGameMouseDrag(int flag) { g_qx.gameMouseDrag = flag; }
void QxCdSetEnabled(int flag) { g_qx.cdEnabled = flag; }
int QxSpriteGetLockPitch() { return g_qx.spriteLockPitch; }

// An 8-bit display gives 0 and a 16-bit one gives the code stored by the display set-up; every
// other depth gives 6.
int QxDisplayGetPixelFormat() {
  if (g_qx.displayBitsPerPixel == 8) return 0;
  if (g_qx.displayBitsPerPixel == 16) return g_qx.pixelFormatCode;
  return 6;
}

QxHandle QxViewportGetCamera(QxHandle viewport) {
  if (!g_world) return 0;
  const QxViewport* record = QxViewportLookup(viewport);
  if (!record || !record->camera) return 0;
  // The handle is the camera node's slot with the node kind tag ORed in, so node calls accept it
  // back.
  return static_cast<QxHandle>(record->camera->slot) | kQxKindNode;
}

QxHandle QxViewportGetCurrentCamera() { return QxViewportGetCamera(0); }

float QxCameraGetFieldOfView(QxHandle node) {
  if (!g_qx.ready) return -1.0f;
  const QxCameraPayload* camera = QxNodeCamera(QxNodeLookup(node));
  return camera ? camera->fieldOfView : -1.0f;
}

// Any of the three pointers may be null, and that counter is then simply not written.
void QxGetRenderStats(int* polygons, int* second, int* vertices) {
  if (polygons) *polygons = g_qx.statPolygons;
  if (second) *second = g_qx.statSecond;
  if (vertices) *vertices = g_qx.statVertices;
}

QxHandle QxNodeGetMaterial(QxHandle node) {
  if (!QxEngineHasWorld()) return 0;
  const QxNode* record = QxNodeLookup(node);
  if (!record) return 0;
  const int material = QxNodePayloadMaterial(*record);
  // A negative payload material means the node has none and yields handle 0. Otherwise the index
  // is tagged with the material kind.
  return material < 0 ? 0 : static_cast<QxHandle>(material) | kQxKindMaterial;
}
