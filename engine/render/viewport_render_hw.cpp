/*
 * Draws one viewport through the 3D device. QxHwRenderViewport fixes the pass order: fog, the
 * clear with its overlays, the camera's view matrix, level-of-detail choice, per-node view
 * matrices, lights, draw-list ordering, and then one scene walking the draw list. After the scene,
 * lights are removed and per-node change flags are settled. g_hwCache carries opacity, blending
 * and material state from node to node.
 */
#include <algorithm>
#include <cstring>

#include "engine/assets/texture.h"
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/math/qx_math.h"
#include "engine/render/hw_fog.h"
#include "engine/render/hw_pass.h"
#include "engine/render/hw_states.h"
#include "engine/render/hw_submit.h"
#include "engine/render/qx_render.h"
#include "engine/render/render_pass.h"
#include "engine/render/viewport.h"
#include "engine/scene/node.h"
#include "platform/device3d.h"
#include "platform/device3d_states.h"

namespace {

namespace rs = platform::render_state;
using platform::TransformKind;

constexpr std::int32_t kIdleLimit = 256;

platform::Matrix4 toMatrix(const float* m) {
  platform::Matrix4 out;
  std::copy(m, m + 16, out.begin());
  return out;
}

// Billboards share one quad: normal (0, 0, 1), corners 0-3 at texture (1, 1), (0, 1), (0, 0), (1, 0).
void drawBillboard(platform::Device3D& device, const QxNode& node, const float corners[4][3]) {
  static constexpr float kTexture[4][2] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
  static constexpr std::uint16_t kIndices[6] = {0, 2, 1, 0, 3, 2};
  float quad[4][kQxVertexFloats];
  for (int i = 0; i < 4; ++i) {
    const float vertex[kQxVertexFloats] = {corners[i][0], corners[i][1], corners[i][2], 0.0f, 0.0f, 1.0f,
                                           kTexture[i][0], kTexture[i][1]};
    std::memcpy(quad[i], vertex, sizeof vertex);
  }
  // The corners are already in view space and the view transform is identity, so the world
  // transform must be identity as well.
  device.setTransform(TransformKind::World, platform::identityMatrix());
  QxHwBindMaterial(device, QxNodeBillboard(&node)->material, node.drawMode);
  device.drawIndexedPrimitive(platform::PrimitiveType::TriangleList, platform::vertex_format::Model, quad, 4, kIndices,
                              6, node.options.lighting ? 0u : platform::draw_flag::NoLighting);
}

bool drawable(const QxNode& node) {
  // A node needs a chain, visibility and a payload; a mesh also needs vertices and a current
  // vertex set.
  if (!node.chain || !node.visible || !node.payload) return false;
  if (const QxMeshPayload* mesh = QxNodeMesh(&node))
    return mesh->vertexCount > 0 && const_cast<QxMeshPayload*>(mesh)->currentVertices();
  return true;
}

// Opacity, blending and the node's render options, each set only when it changed.
void applyNodeStates(platform::Device3D& device, QxViewport& viewport, const QxNode& node) {
  const QxRenderOptions& o = node.options;
  // The first translucent node whose opacity differs from the cache switches blending on, and
  // nothing here switches it off before drawScene ends.
  if (o.opacity != g_hwCache.opacity || o.opacityByte != g_hwCache.opacityByte) {
    g_hwCache.opacity = o.opacity;
    g_hwCache.opacityByte = o.opacityByte;
    if (o.opacityByte < 255 && !g_hwCache.blending) {
      QxHwSetRenderState(device, rs::AlphaBlendEnable, 1);
      g_hwCache.blending = 1;
    }
  }
  QxHwSetRenderState(device, rs::SourceBlend, static_cast<std::uint32_t>(o.blendSource));
  QxHwSetRenderState(device, rs::DestinationBlend, static_cast<std::uint32_t>(o.blendDest));
  QxHwApplyNodeStates(device, &viewport, node);
}

void drawMesh(platform::Device3D& device, QxNode& node, QxMeshPayload& mesh, const float* projection) {
  const bool screenSpace = mesh.flags & kQxMeshScreenSpace;
  std::uint32_t flags = 0;
  // Screen-space meshes skip culling; a box fully inside the frustum is drawn with NoClip.
  if (node.cullTest && !screenSpace) {
    float clip[16];
    QxMatrix4Multiply(clip, node.view, projection);
    const int test = QxBoxFrustumTest(node, clip);
    if (test == 0) return;
    if (test == 2) flags |= platform::draw_flag::NoClip;
  }
  if (!node.options.lighting) flags |= platform::draw_flag::NoLighting;
  if (node.drawCallback) node.drawCallback();
  // drawn is set once the node passes culling, even when it has no primitives to draw.
  node.drawn = 1;
  if (mesh.primitiveCount > 0) {
    // Screen-space meshes keep whatever world transform was last set.
    if (!screenSpace) device.setTransform(TransformKind::World, toMatrix(node.view));
    QxHwDrawMesh(device, mesh, node.drawMode, flags);
    g_qx.statPolygons += mesh.drawLimit;
  }
  if (node.drawVertexPoints) QxHwDrawVertexPoints(device, mesh, flags);
}

void drawNode(platform::Device3D& device, QxViewport& viewport, QxNode& node, const QxCameraPayload& camera) {
  // drawn is cleared first so that a node skipped anywhere below reads 0; only the mesh path sets
  // it back.
  node.drawn = 0;
  if (!drawable(node)) return;
  applyNodeStates(device, viewport, node);
  if (QxMeshPayload* mesh = QxNodeMesh(&node)) {
    drawMesh(device, node, *mesh, camera.projection);
  } else if (QxNodeBillboard(&node)) {
    // A billboard counts two polygons even when it is culled afterwards.
    g_qx.statPolygons += 2;
    float corners[4][3];
    if (!QxBillboardCorners(node, camera, corners)) return;
    // The side-plane test is skipped when projectionKind is 2.
    if (camera.projectionKind != 2 && QxBillboardFrustumTest(camera, corners) == 0) return;
    if (node.drawCallback) node.drawCallback();
    drawBillboard(device, node, corners);
  } else if (const QxParticlesPayload* particles = QxNodeParticles(&node); particles && g_hwDrawParticles) {
    device.setTransform(TransformKind::World, toMatrix(node.view));
    QxHwBindMaterial(device, -1, node.drawMode);
    QxHwDrawParticles(device, *particles, node.options.lighting ? 0u : platform::draw_flag::NoLighting);
  } else if (node.type == QX_NODE_BOX && node.drawCallback) {
    node.drawCallback();
  }
  if (node.drawBox) {
    device.setTransform(TransformKind::World, toMatrix(node.view));
    QxHwDrawNodeBox(device, node, node.options.lighting ? 0u : platform::draw_flag::NoLighting);
  }
}

void drawScene(platform::Device3D& device, QxViewport& viewport, const QxCameraPayload& camera) {
  if (device.beginScene() != platform::Result::Ok) {
    device.endScene();
    return;
  }
  for (QxNode* node = g_world->drawList->first; node; node = node->drawNext) drawNode(device, viewport, *node, camera);
  device.endScene();
  // Blending switched on during the scene is switched off after it, so the next scene starts with
  // blending off in both the cache and the device.
  if (g_hwCache.blending) {
    QxHwSetRenderState(device, rs::AlphaBlendEnable, 0);
    g_hwCache.blending = 0;
  }
}

}  // namespace

// Particles are drawn only when this is set.
bool g_hwDrawParticles = false;

// Resets the cached material and opacity and rebinds no material. It ages every texture's idle
// counter by one, up to kIdleLimit, and clears the view-computed marks so the next pass recomputes
// node matrices.
void QxHwFrameReset() {
  g_hwCache.material = kQxHwNoMaterial;
  g_hwCache.opacity = 1.0f;
  g_hwCache.opacityByte = 255;
  if (g_world->device) QxHwBindMaterial(*g_world->device, -1, 1);
  for (QxTextureRecord* texture : g_textures.slots)
    if (texture) texture->idle = std::min(texture->idle + 1, kIdleLimit);
  QxRenderClearComputed();
}

void QxHwRenderViewport(QxViewport& viewport, int clearColour, int clearDepth) {
  if (!g_world->device || !viewport.device) return;
  platform::Device3D& device = *g_world->device;
  QxRenderStatsReset();
  device.setCurrentViewport(*viewport.device);
  QxNode* cameraNode = viewport.camera;
  const QxCameraPayload* camera = QxNodeCamera(cameraNode);
  // Without a draw list, a camera or a camera chain, the viewport is still cleared and its
  // overlays drawn, and nothing else happens.
  const bool scene = g_world->drawList && g_world->drawList->first && camera && cameraNode->chain;
  if (scene) QxHwApplyFog(&viewport, g_world->fogOn);
  QxViewportClear(static_cast<QxHandle>(viewport.slot) | kQxKindViewport, clearColour, clearDepth);
  if (!scene) return;
  float view[16];
  QxRenderViewMatrix(cameraNode, view);
  QxRenderSelectLevels(view);
  // Node view matrices already include the camera's inverse, so the device's view transform stays
  // identity.
  device.setTransform(TransformKind::View, platform::identityMatrix());
  device.setTransform(TransformKind::Projection, toMatrix(camera->projection));
  QxRenderNodeViewMatrices(view, QxRenderPath::Device);
  QxHwAddLights(viewport);
  QxRenderOrderDrawList(viewport, *camera, QxRenderPath::Device);
  // Runs after the node matrices are computed, so its clearing of viewComputed only affects the
  // next pass.
  QxHwFrameReset();
  drawScene(device, viewport, *camera);
  // Lights are removed in the same pass that added them, so each pass starts with no device
  // lights.
  QxHwRemoveLights(viewport);
  QxRenderFinishNodes();
}
