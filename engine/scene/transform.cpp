/*
 * Edits a node's local 3x4 matrix, whose floats 9 to 11 hold the translation. Every public call
 * resolves the handle, ignores an unknown one, changes the record through QxNodeApplyMatrix or
 * QxNodeTranslateRecord, and then calls QxLodCopyPlacement on the node. Modes follow
 * QxNodeApplyMatrix: 0 replaces, 1 combines as m x local, 2 as local x m. Axes 0 to 5 name the
 * three axes and then their negatives.
 */
#include "engine/scene/transform.h"

#include <cstring>

#include "engine/math/matrix_forms.h"
#include "engine/math/qx_math.h"
#include "engine/scene/lod.h"
#include "engine/scene/node.h"

namespace {
// The rotation of a node turning about its axis 0-2 (3-5 the other way), zero translation.
bool axisRotation(int axis, float degrees, float* out) {
  if (axis < 0 || axis > 5) return false;
  float full[16];
  // Axes 3 to 5 reuse axes 0 to 2 with the angle negated; for example axis 4 at 30 degrees becomes
  // axis 1 at -30.
  QxMatrix4AxisRotation(full, axis % 3, axis > 2 ? -degrees : degrees);
  QxMatrix44To43(full, out);
  return true;
}
}  // namespace

void QxNodeApplyMatrix(QxNode* node, const float* m, int mode) {
  // The matrix is marked changed even for a mode that alters nothing.
  node->matrixChanged = 1;
  switch (mode) {
    case 0:
      std::memcpy(node->local, m, sizeof node->local);
      break;
    case 1:
      QxMatrixMultiply(node->local, m, node->local);
      break;
    case 2:
      QxMatrixMultiply(node->local, node->local, m);
      break;
    default:
      break;
  }
}

void QxNodeTranslateRecord(QxNode* node, float x, float y, float z, int mode) {
  node->matrixChanged = 1;
  float* position = node->local + 9;
  if (mode == 0) {
    // Mode 0 also resets rotation and scale, not just the position.
    QxMatrixIdentity(node->local);
    position[0] = x;
    position[1] = y;
    position[2] = z;
  } else if (mode == 1) {
    const float step[3] = {x, y, z};
    float along[3];
    // Mode 1 carries the step through local's direction part, so the node moves along its own
    // axes, scaled by any scale in the matrix; mode 2 adds the step unrotated.
    QxDirectionTransform43(along, step, node->local);
    for (int i = 0; i < 3; ++i) position[i] += along[i];
  } else if (mode == 2) {
    position[0] += x;
    position[1] += y;
    position[2] += z;
  }
}

void QxNodeRotateRecord(QxNode* node, int axis, float degrees, int mode) {
  float rotation[12];
  if (axisRotation(axis, degrees, rotation)) QxNodeApplyMatrix(node, rotation, mode);
}

void QxNodeMoveAlongAxis(QxNode* node, int axis, float distance) {
  if (axis < 0 || axis > 5) return;
  float step[3] = {0.0f, 0.0f, 0.0f};
  // For example axis 5 with distance 2 gives the step (0, 0, -2) along the node's own axes.
  step[axis % 3] = axis > 2 ? -distance : distance;
  QxNodeTranslateRecord(node, step[0], step[1], step[2], 1);
}

void QxNodeTurnAboutAxis(QxNode* node, int axis, float degrees) { QxNodeRotateRecord(node, axis, degrees, 1); }

void QxNodeTranslate(QxNodeHandle handle, float x, float y, float z, int mode) {
  QxNode* node = QxNodeResolve(handle);
  if (!node) return;
  QxNodeTranslateRecord(node, x, y, z, mode);
  QxLodCopyPlacement(node);
}

void QxNodeRotate(QxNodeHandle handle, int axis, float degrees, int mode) {
  QxNode* node = QxNodeResolve(handle);
  if (!node) return;
  QxNodeRotateRecord(node, axis, degrees, mode);
  QxLodCopyPlacement(node);
}

void QxNodeScale(QxNodeHandle handle, float sx, float sy, float sz, int mode) {
  QxNode* node = QxNodeResolve(handle);
  if (!node) return;
  // With mode 0 this replaces the whole matrix with a pure scale, so the position drops to zero.
  const float scale[12] = {sx, 0, 0, 0, sy, 0, 0, 0, sz, 0, 0, 0};
  QxNodeApplyMatrix(node, scale, mode);
  QxLodCopyPlacement(node);
}

void QxNodeSetQuaternion(QxNodeHandle handle, const float* q, int mode) {
  QxNode* node = QxNodeResolve(handle);
  if (!node || !q) return;
  float rotation[12];
  QxQuaternionToMatrix(q, rotation);
  QxNodeApplyMatrix(node, rotation, mode);
  QxLodCopyPlacement(node);
}

void QxNodeSetMatrix(QxNodeHandle handle, const float* m, int mode) {
  QxNode* node = QxNodeResolve(handle);
  if (!node || !m) return;
  QxNodeApplyMatrix(node, m, mode);
  QxLodCopyPlacement(node);
}

void QxNodeGetMatrix(QxNodeHandle handle, float* out, int which) {
  const QxNode* node = QxNodeResolve(handle);
  if (!node || !out) return;
  // Only which == 1 gives the local matrix; any other value gives the world matrix.
  if (which == 1)
    std::memcpy(out, node->local, sizeof node->local);
  else
    QxNodeWorldMatrix(node, out);
}

void QxNodeSetAxes(QxNodeHandle handle, int forward, int up) {
  QxNode* node = QxNodeResolve(handle);
  if (!node) return;
  // An out-of-range value leaves that axis as it was, and the placement is still copied.
  if (forward >= 0 && forward <= 5) node->forward = forward;
  if (up >= 0 && up <= 5) node->up = up;
  QxLodCopyPlacement(node);
}
