/*
 * Gives each draw-list node a depth key and reorders the list by bubble sort. The device path
 * always sorts the translucent nodes at the list's tail back to front, and sorts the opaque nodes
 * at its head only when the viewport's sortFlag is set. The software path sorts the whole list by
 * one key when sortFlag is set.
 */
#include <algorithm>
#include <functional>

#include "engine/core/world.h"
#include "engine/render/render_pass.h"
#include "engine/render/viewport.h"
#include "engine/scene/node.h"

namespace {

// The largest view-space z of the node's box corners; the box is separable, so each axis
// contributes its larger end. The device path scales the box by the node's scale.
float boxFarthestZ(const QxNode& node, bool scaled) {
  const float* box = node.bounds.box;
  const float* m = node.view;
  float z = m[14];
  for (int axis = 0; axis < 3; ++axis) {
    const float scale = scaled ? node.bounds.scale[axis] : 1.0f;
    const float column = m[axis * 4 + 2];
    // Example: a box x range of -1 to 3 with column 0.5 adds max(-0.5, 1.5) = 1.5.
    z += std::max(box[axis * 2] * scale * column, box[axis * 2 + 1] * scale * column);
  }
  return z;
}

float originZ(const QxNode& node) { return node.view[14]; }

bool translucent(const QxNode& node) { return node.options.opacityByte < 255; }

float deviceKey(const QxNode& node, const QxViewport& viewport, const QxCameraPayload& camera) {
  const QxMeshPayload* mesh = QxNodeMesh(&node);
  if (!mesh || !node.visible) return originZ(node);
  // With sortFlag clear, opaque meshes are never sorted, so their key is left at 0.
  if (!viewport.sortFlag && !translucent(node)) return 0.0f;
  if (mesh->flags & kQxMeshScreenSpace)
    return camera.nearZ + node.bounds.centre[2] * (camera.farZ - camera.nearZ);
  return boxFarthestZ(node, true);
}

float softwareKey(const QxNode& node, const QxCameraPayload& camera) {
  const QxMeshPayload* mesh = QxNodeMesh(&node);
  if (mesh && node.visible) {
    if (mesh->flags & kQxMeshScreenSpace)
      return camera.nearZ + node.bounds.centre[2] * (camera.farZ - camera.nearZ);
    return boxFarthestZ(node, false);
  }
  // Non-mesh nodes keep key 0 unless they are billboards or hidden.
  if (node.type == QX_NODE_BILLBOARD || !node.visible) return originZ(node);
  return 0.0f;
}

// Bubble-sorts `count` nodes of the draw list that follow `before` (null: the list's head);
// a swap moves a node one place later. Stops after the first pass without a swap.
void bubbleSort(QxNode* before, int count, const std::function<bool(float, float)>& outOfOrder) {
  for (int length = count; length > 1; --length) {
    QxNode* node = before ? before->drawNext : g_world->drawList->first;
    bool swapped = false;
    for (int i = 0; i + 1 < length && node && node->drawNext; ++i) {
      QxNode* next = node->drawNext;
      if (outOfOrder(node->depthKey, next->depthKey)) {
        // The node moves after its neighbour and stays the compared node, so it is next compared
        // with its new neighbour.
        QxDrawListMoveLater(node, 1);
        swapped = true;
      } else {
        node = next;
      }
    }
    if (!swapped) return;
  }
}

// View-space z is negative ahead of the camera, so ascending keys put the farthest node first and
// descending keys put the nearest first.
const auto kAscending = [](float a, float b) { return a > b; };
const auto kDescending = [](float a, float b) { return a < b; };

void orderForDevice(const QxViewport& viewport) {
  QxDrawListHead& list = *g_world->drawList;
  int translucentCount = 0;
  QxNode* lastOpaque = list.last;
  // Translucent nodes are counted back from the tail, stopping at the first opaque node; they sort
  // ascending, back to front.
  while (lastOpaque && translucent(*lastOpaque)) {
    ++translucentCount;
    lastOpaque = lastOpaque->drawPrev;
  }
  bubbleSort(lastOpaque, translucentCount, kAscending);
  if (!viewport.sortFlag) return;
  int opaqueCount = 0;
  for (QxNode* node = list.first; node && !translucent(*node); node = node->drawNext) ++opaqueCount;
  // opaqueOrder 1 sorts opaque nodes back to front; any other value sorts them front to back.
  if (viewport.opaqueOrder == 1)
    bubbleSort(nullptr, opaqueCount, kAscending);
  else
    bubbleSort(nullptr, opaqueCount, kDescending);
}

int listLength() {
  int count = 0;
  for (QxNode* node = g_world->drawList->first; node; node = node->drawNext) ++count;
  return count;
}

}  // namespace

void QxRenderOrderDrawList(const QxViewport& viewport, const QxCameraPayload& camera, QxRenderPath path) {
  if (!g_world->drawList) return;
  if (path == QxRenderPath::Device) {
    for (QxNode* node = g_world->drawList->first; node; node = node->drawNext)
      node->depthKey = deviceKey(*node, viewport, camera);
    orderForDevice(viewport);
    return;
  }
  if (!viewport.sortFlag || !g_world->drawList->first) return;
  for (QxNode* node = g_world->drawList->first; node; node = node->drawNext)
    node->depthKey = softwareKey(*node, camera);
  bubbleSort(nullptr, listLength(), kDescending);
}
