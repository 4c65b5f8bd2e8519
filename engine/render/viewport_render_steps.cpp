/*
 * Per-pass node steps: view matrices for every node built from the camera's inverse world matrix,
 * light collection, and the per-pass resets of statistics and change flags. QxRenderClearComputed
 * must run between passes, or computeViewMatrix reuses ancestor matrices from the earlier pass.
 */
#include <cstring>

#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/math/matrix_forms.h"
#include "engine/math/qx_math.h"
#include "engine/render/render_pass.h"
#include "engine/scene/lod.h"
#include "engine/scene/node.h"
#include "engine/scene/transform.h"

namespace {

constexpr int kLightRecords = 64;

// Cameras never take a view matrix; the device path also skips hidden nodes and screen-space
// meshes.
bool takesViewMatrix(const QxNode& node, QxRenderPath path) {
  if (node.type == QX_NODE_CAMERA) return false;
  if (path == QxRenderPath::Software) return true;
  if (!node.visible) return false;
  const QxMeshPayload* mesh = QxNodeMesh(&node);
  return !(mesh && (mesh->flags & kQxMeshScreenSpace));
}

// Walks from the node to the root multiplying local matrices (node first); stops at an
// ancestor whose view matrix this pass already computed.
void computeViewMatrix(QxNode& node, const float* view, QxRenderPath path) {
  if (!node.parent) {
    QxMatrixMultiply43By44(node.view, node.local, view);
    node.viewComputed = 1;
    return;
  }
  const bool device = path == QxRenderPath::Device;
  float product[12];
  QxMatrixIdentity(product);
  std::int32_t changed = 0;
  const float* reached = nullptr;
  for (const QxNode* at = &node; at; at = at->parent) {
    // On the device path, any node without a chain, this one included, adds no local matrix and
    // never serves as a stopping point.
    if (device && !at->chain) continue;
    if (at != &node && at->viewComputed) {
      reached = at->view;
      break;
    }
    // Locals multiply node first, so node, parent and root give local x parentLocal x rootLocal
    // before the view.
    QxMatrixMultiply(product, product, at->local);
    changed |= at->matrixChanged;
  }
  QxMatrixMultiply43By44(node.view, product, reached ? reached : view);
  // On the device path only, matrixChanged from any multiplied ancestor carries over onto the
  // node.
  if (device && changed) node.matrixChanged = 1;
  node.viewComputed = 1;
}

}  // namespace

void QxRenderStatsReset() { g_qx.statPolygons = g_qx.statSecond = g_qx.statVertices = 0; }

// The camera's view matrix is the inverse of its world matrix widened to 4 x 4.
void QxRenderViewMatrix(const QxNode* camera, float* view) {
  float world[12];
  float wide[16];
  QxNodeWorldMatrix(camera, world);
  Mat43ToMat44(world, wide);
  QxMatrix4Invert(wide, view);
}

void QxRenderSelectLevels(const float* view) { QxLodSelectAll(view); }

void QxRenderNodeViewMatrices(const float* view, QxRenderPath path) {
  for (QxNode* node : g_nodes.slots)
    if (node && takesViewMatrix(*node, path)) computeViewMatrix(*node, view, path);
}

void QxRenderClearComputed() {
  for (QxNode* node : g_nodes.slots)
    if (node) node->viewComputed = 0;
}

int QxRenderCollectLights() {
  int count = 0;
  for (const QxNode* node : g_nodes.slots) {
    // At most 64 lights are collected; any later ones are dropped.
    if (count == kLightRecords) break;
    const QxLightPayload* light = QxNodeLight(node);
    if (!light || !node->visible) continue;
    auto& record = g_world->deviceLightCompanions[count];
    if (!record) record = std::make_unique<QxLightCompanion>();
    record->payload = light;
    std::memcpy(record->position, node->view + 12, sizeof record->position);
    for (int i = 0; i < 3; ++i) record->direction[i] = -node->view[8 + i];
    QxVectorNormalize(record->direction);
    ++count;
  }
  return count;
}

void QxRenderFinishNodes() {
  for (QxNode* node : g_nodes.slots) {
    if (!node) continue;
    // The pass's change flag is kept in changedSinceRender before being cleared for the next pass.
    node->changedSinceRender = node->matrixChanged;
    node->matrixChanged = 0;
  }
}
