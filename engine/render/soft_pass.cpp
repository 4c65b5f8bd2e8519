// The software render pass: scene steps, frame reset, clears and overlays, then every node of
// the draw list into the locked back surface.
#include "engine/render/soft_pass.h"

#include <algorithm>

#include "engine/core/surface_ops.h"
#include "engine/core/world.h"
#include "engine/math/qx_math.h"
#include "engine/render/render_pass.h"
#include "engine/render/viewport.h"
#include "engine/scene/node.h"

namespace {

constexpr int kLockTries = 3000;
constexpr float kLeastOpacity = 0.000001f;

bool OverlapsScreen(const QxViewport& v) {
  return v.x < g_world->displayWidth && v.y < g_world->displayHeight && v.x + v.width >= 0 && v.y + v.height >= 0 &&
         v.width != 0 && v.height != 0;
}

void DrawOverlays(const QxViewport& viewport) {
  const QxHandle handle = static_cast<QxHandle>(viewport.slot) | kQxKindViewport;
  for (int slot = 0; slot < 12; ++slot) QxViewportDrawOverlay(handle, slot);
}

// Each node's computed flag cleared, the default material current, the viewport's clip
// rectangle, and its depth buffer (the viewport's 16-bit buffer) as the rasteriser's.
void FrameReset(QxViewport& viewport, QxSwPass& pass) {
  QxRenderClearComputed();
  const QxSwMaterial material = QxSwMaterialOf(-1);
  QxSoftDrawState& s = g_qxSoft;
  s.texture = material.texture;
  s.ramp = material.ramp;
  pass.clipLeft = viewport.x;
  pass.clipTop = viewport.y;
  pass.clipRight = viewport.x + viewport.width - 1;
  pass.clipBottom = viewport.y + viewport.height - 1;
  s.depth = viewport.colourBuffer.empty() ? nullptr : viewport.colourBuffer.data();
  s.depthWidth = viewport.width;
  s.originX = viewport.x;
  s.originY = viewport.y;
  s.bottom = viewport.y + viewport.height - 1;
}

// The rasteriser's frame over the locked surface: every drawing row is every second surface
// row in half-height rendering.
void SetFrame(const QxViewport& viewport, const QxCameraPayload& camera, const platform::Surface::Locked& locked) {
  QxSoftDrawState& s = g_qxSoft;
  const int rowStep = g_qx.softwareHalfHeight ? 2 : 1;
  s.target = locked.pixels;
  s.pitch = locked.pitch * rowStep;
  s.screenWidth = g_world->displayWidth;
  s.screenHeight = g_world->displayHeight / rowStep;
  s.xs = static_cast<float>(viewport.width) / 2.0f;
  s.ys = static_cast<float>(viewport.height) / 2.0f;
  s.xo = static_cast<float>(viewport.x) + static_cast<float>(viewport.width) / 2.0f + 0.5f;
  s.yo = static_cast<float>(viewport.y) + static_cast<float>(viewport.height) / 2.0f + 0.5f;
  std::copy(std::begin(camera.projection), std::end(camera.projection), s.projection);
  for (int plane = 0; plane < 6; ++plane)
    s.planes[plane] = {camera.planes[plane][0], camera.planes[plane][1], camera.planes[plane][2],
                       camera.planes[plane][3]};
}

bool Drawable(QxMeshPayload& mesh) {
  return mesh.currentVertices() && mesh.listLength > 0 && mesh.primitiveCount > 0 && mesh.vertexCount > 0;
}

void DrawNode(QxNode& node, QxSwPass& pass, const QxCameraPayload& camera) {
  node.drawn = 0;
  if (!node.chain || !node.visible || node.options.opacity < kLeastOpacity) return;
  if (QxMeshPayload* mesh = QxNodeMesh(&node)) {
    if (!Drawable(*mesh)) return;
    int clip = 1;
    if (node.cullTest) {
      if (mesh->flags & kQxMeshScreenSpace) return;
      float viewProjection[16];
      QxMatrix4Multiply(viewProjection, node.view, camera.projection);
      const int test = QxBoxFrustumTest(node, viewProjection);
      if (test == 0) return;
      clip = test == 1;
    }
    node.drawn = 1;
    QxSwDrawMesh(node, pass, clip);
  } else if (QxNodeBillboard(&node)) {
    QxSwDrawBillboard(node, pass);
  }
}

}  // namespace

platform::Result QxSoftClearViewport(const QxViewport& v) {
  if (!g_world || !g_world->back) return platform::Result::Failed;
  const QxSoftRect rect = QxSoftViewportClearRect(v.x, v.y, v.width, v.height, g_qx.softwareHalfHeight,
                                                  g_world->displayWidth, g_world->displayHeight);
  return QxFillWaiting(*g_world->back, platform::Rect{rect.left, rect.top, rect.right, rect.bottom},
                       v.packedBackground);
}

void QxSwRenderViewport(QxViewport* viewport, int clearColour, int clearDepth) {
  if (!viewport || !g_world || !g_world->primary || !g_world->back) return;
  if (g_world->primary->isLost() || g_world->back->isLost() || !OverlapsScreen(*viewport)) return;
  QxRenderStatsReset();
  QxNode* cameraNode = viewport->camera;
  if (!cameraNode) {
    if (clearColour) QxSoftClearViewport(*viewport);
    return;
  }
  const QxCameraPayload* camera = QxNodeCamera(cameraNode);
  if (!cameraNode->chain || !camera) return;
  if (!g_world->drawList || !g_world->drawList->first) {
    if (clearColour) QxSoftClearViewport(*viewport);
    DrawOverlays(*viewport);
    return;
  }

  float cameraView[16];
  QxRenderViewMatrix(cameraNode, cameraView);
  QxRenderSelectLevels(cameraView);
  QxRenderNodeViewMatrices(cameraView, QxRenderPath::Software);
  QxSwPass pass;
  pass.lights.count = QxRenderCollectLights();
  for (int i = 0; i < pass.lights.count; ++i) pass.lights.records[i] = g_world->deviceLightCompanions[i].get();
  pass.ambientLuminance = g_world->softwareAmbient;
  pass.camera = camera;
  QxRenderOrderDrawList(*viewport, *camera, QxRenderPath::Software);
  FrameReset(*viewport, pass);
  if (clearColour) QxSoftClearViewport(*viewport);
  DrawOverlays(*viewport);
  if (clearDepth) QxSoftClearDepth();

  platform::Surface::Locked locked;
  if (QxLockWaiting(*g_world->back, locked, kLockTries) != platform::Result::Ok) return;
  SetFrame(*viewport, *camera, locked);
  // A node drawn without the depth test neither tests nor writes depth, so any depth-tested
  // node after it would paint over it, and the sorted list runs nearest first, screen quads
  // ahead of the scene. Such nodes (a talk box over the scene) are drawn after all the others,
  // in list order among themselves.
  for (const bool depthTested : {true, false})
    for (QxNode* node = g_world->drawList->first; node; node = node->drawNext)
      if ((node->options.zTest != 0) == depthTested) DrawNode(*node, pass, *camera);
  g_world->back->unlock();
}
