/*
 * Builds a node's world 3x4 matrix by walking up its parents and multiplying each chained node's
 * local matrix onto the result, starting with the node itself. The frame and box queries take
 * their positions and directions from this matrix, each reading floats 9 to 11 as the translation.
 */
#include "engine/math/matrix_forms.h"
#include "engine/math/qx_math.h"
#include "engine/scene/node.h"
#include "engine/scene/transform.h"

void QxNodeWorldMatrix(const QxNode* node, float* out) {
  QxMatrixIdentity(out);
  for (const QxNode* link = node; link; link = link->parent)
    if (link->chain) QxMatrixMultiply(out, out, link->local);
}

void QxNodeGetWorldFrame(QxNodeHandle handle, float* position, float* forward, float* up) {
  const QxNode* node = QxNodeResolve(handle);
  if (!node) return;
  float world[12];
  QxNodeWorldMatrix(node, world);
  if (position)
    for (int i = 0; i < 3; ++i) position[i] = world[9 + i];
  const struct {
    float* out;
    int axis;
  } directions[] = {{forward, node->forward}, {up, node->up}};
  for (const auto& direction : directions) {
    float unit[3];
    // An axis outside 0 to 5 leaves that output untouched.
    if (!direction.out || !QxAxisVector(direction.axis, 3, unit)) continue;
    QxDirectionTransform43(direction.out, unit, world);
    // Normalising removes any scale the world matrix would add to the length.
    QxVectorNormalize(direction.out);
  }
}

void QxNodeGetBoxExtents(QxNodeHandle handle, float* out) {
  const QxNode* node = QxNodeResolve(handle);
  if (!node || !out) return;
  // The box holds a minimum and a maximum per axis, and i/2 picks the scale of the axis each one
  // belongs to.
  for (int i = 0; i < 6; ++i) out[i] = node->bounds.box[i] * node->bounds.scale[i / 2];
}

void QxNodeGetWorldBox(QxNodeHandle handle, float* centre, float* corners, float* scale) {
  const QxNode* node = QxNodeResolve(handle);
  if (!node) return;
  const QxBounds& bounds = node->bounds;
  float world[12];
  QxNodeWorldMatrix(node, world);
  if (centre) QxPointTransform43(centre, bounds.centre, world);
  if (corners) {
    // Which end of each axis a corner takes: 1 the maximum, 0 the minimum.
    static constexpr int kCornerEnds[8][3] = {{1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1},
                                              {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    for (int corner = 0; corner < 8; ++corner) {
      float point[3];
      for (int axis = 0; axis < 3; ++axis)
        point[axis] = bounds.box[axis * 2 + kCornerEnds[corner][axis]] * bounds.scale[axis];
      QxPointTransform43(corners + corner * 3, point, world);
    }
  }
  if (scale)
    for (int i = 0; i < 3; ++i) scale[i] = bounds.scale[i];
}
