// The scene steps of the software pass: the camera's view matrix, every node's view matrix,
// the software light records, depth keys and the draw order, and the box test.
#include <algorithm>

#include "engine/core/device_objects.h"
#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/math/qx_math.h"
#include "engine/render/soft_pass.h"
#include "engine/scene/node.h"
#include "engine/scene/transform.h"

namespace {

// The view matrix of a node: its local matrices up the parent links (every ancestor takes
// part) into the first ancestor already done in this pass, else through the camera's V.
void ComputeNodeView(QxNode& node, const float* cameraView) {
  // The product starts as the node's own local matrix and takes in each ancestor's local matrix
  // until an ancestor whose view is already marked computed is reached; that ancestor's view then
  // finishes the product, so nothing above it is multiplied again.
  float product[12];
  std::copy(std::begin(node.local), std::end(node.local), product);
  for (QxNode* link = node.parent; link; link = link->parent) {
    if (link->viewComputed) {
      QxMatrixMultiply43By44(node.view, product, link->view);
      node.viewComputed = 1;
      return;
    }
    QxMatrixMultiply(product, product, link->local);
  }
  // No ancestor was done: the whole chain up to the root goes through the camera's view matrix.
  QxMatrixMultiply43By44(node.view, product, cameraView);
  node.viewComputed = 1;
}

float DepthKey(const QxNode& node, const QxCameraPayload& camera) {
  const QxMeshPayload* mesh = QxNodeMesh(&node);
  // Invisible nodes and billboards are keyed by the view-space depth of their origin alone.
  if (!node.visible || node.type == QX_NODE_BILLBOARD) return node.view[14];
  if (!mesh) return 0.0f;
  // A screen-space mesh takes its box centre's z as a fraction of the near-to-far range: near 1,
  // far 101 and centre 0.5 give 51.
  if (mesh->flags & kQxMeshScreenSpace)
    return camera.nearZ + node.bounds.centre[2] * (camera.farZ - camera.nearZ);
  const float* b = node.bounds.box;
  const float* m = node.view;
  // View-space z is linear in each box coordinate, so picking per axis the bound that gives the
  // larger term yields the deepest of the eight corners.
  return std::max(b[0] * m[2], b[1] * m[2]) + std::max(b[2] * m[6], b[3] * m[6]) +
         std::max(b[4] * m[10] + m[14], b[5] * m[10] + m[14]);
}

}  // namespace

void QxSwCameraView(const QxNode& camera, float* view) {
  float world[12], widened[16];
  QxNodeWorldMatrix(&camera, world);
  Mat43ToMat44(world, widened);
  // The view matrix is the inverse of the camera's world matrix widened to 4x4.
  QxMatrix4Invert(widened, view);
}

void QxSwNodeViewMatrices(const float* cameraView) {
  // Cameras and nodes already computed, for instance as another node's ancestor, are skipped.
  for (QxNode* node : g_nodes.slots)
    if (node && node->type != QX_NODE_CAMERA && !node->viewComputed) ComputeNodeView(*node, cameraView);
}

QxSwLights QxSwGatherLights() {
  QxSwLights lights;
  for (QxNode* node : g_nodes.slots) {
    // At most 64 records, and gathering stops at the first empty companion slot.
    if (lights.count == 64) break;
    if (!node || !node->visible || !QxNodeLight(node)) continue;
    QxLightCompanion* record = g_world->deviceLightCompanions[lights.count].get();
    if (!record) break;
    record->payload = node->payload.get();
    for (int axis = 0; axis < 3; ++axis) {
      // Position comes from the view matrix's translation row; direction is its negated third row,
      // normalised below.
      record->position[axis] = node->view[12 + axis];
      record->direction[axis] = -node->view[8 + axis];
    }
    QxVectorNormalize(record->direction);
    lights.records[lights.count++] = record;
  }
  return lights;
}

void QxSwSortDrawList(const QxCameraPayload& camera) {
  QxDrawListHead* list = g_world->drawList;
  int count = 0;
  // One walk both fills every node's key and counts the list.
  for (QxNode* node = list->first; node; node = node->drawNext, ++count) node->depthKey = DepthKey(*node, camera);
  // A bubble sort putting larger keys first; after a move the pointer is not advanced, so the same
  // node is compared with the one now after it, and a pass without a swap ends the sort.
  for (int span = count - 1; span > 0; --span) {
    bool swapped = false;
    QxNode* node = list->first;
    for (int i = 0; i < span && node->drawNext; ++i) {
      if (node->depthKey < node->drawNext->depthKey) {
        QxDrawListMoveLater(node, 1);
        swapped = true;
      } else {
        node = node->drawNext;
      }
    }
    if (!swapped) break;
  }
}

int QxSwBoxFrustumTest(const QxNode& node, const float* matrix) {
  const float* b = node.bounds.box;
  int inside[6] = {};
  int wholly = 0;
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 of the corner number choose the low or high bound of x, y and z.
    const float point[3] = {b[corner & 1], b[2 + (corner >> 1 & 1)], b[4 + (corner >> 2 & 1)]};
    float clip[4];
    for (int col = 0; col < 4; ++col)
      clip[col] = point[0] * matrix[col] + point[1] * matrix[4 + col] + point[2] * matrix[8 + col] + matrix[12 + col];
    const float x = clip[0], y = clip[1], z = clip[2], w = clip[3];
    // A corner is inside when -w < x < w, -w < y < w and 0 < z < w.
    const bool in[6] = {x < w, x > -w, y < w, y > -w, z > 0.0f, z < w};
    int planes = 0;
    for (int plane = 0; plane < 6; ++plane) {
      inside[plane] += in[plane];
      planes += in[plane];
    }
    wholly += planes == 6;
  }
  // 0 when all eight corners fall outside one same plane, 2 when every corner is inside all six,
  // else 1, meaning the node needs clipping.
  for (int count : inside)
    if (count == 0) return 0;
  return wholly == 8 ? 2 : 1;
}
