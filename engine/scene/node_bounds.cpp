/*
 * Computes a node's local bounds as a centre and a min/max box stored as min,max pairs per axis.
 * Box nodes get a box centred on the origin from their size. Mesh nodes get one box per frame,
 * built from the vertex positions. Any other node, or a mesh with no usable vertices, gets the
 * unit box. Every path ends by recomputing the squared radius from the box.
 */
#include <algorithm>

#include "engine/scene/node.h"

namespace {

// The fallback box spans -1..1 on each axis around the origin.
void setUnitBox(QxBounds& bounds) {
  std::fill(std::begin(bounds.centre), std::end(bounds.centre), 0.0f);
  const float unit[6] = {-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f};
  std::copy(std::begin(unit), std::end(unit), bounds.box);
}

QxFrameBox frameBox(const float* vertices, int count) {
  QxFrameBox frame;
  for (int axis = 0; axis < 3; ++axis) {
    // Starting at +1e10 and -1e10 lets the first vertex replace both ends of every axis.
    frame.box[axis * 2] = 1e10f;
    frame.box[axis * 2 + 1] = -1e10f;
  }
  // Positions are summed in double to limit rounding over many vertices.
  double sum[3] = {};
  for (int i = 0; i < count; ++i) {
    const float* position = vertices + i * kQxVertexFloats;
    for (int axis = 0; axis < 3; ++axis) {
      frame.box[axis * 2] = std::min(frame.box[axis * 2], position[axis]);
      frame.box[axis * 2 + 1] = std::max(frame.box[axis * 2 + 1], position[axis]);
      sum[axis] += position[axis];
    }
  }
  // The centre is the mean of the vertices, not the midpoint of the box; meshBounds only calls
  // this with count > 0.
  for (int axis = 0; axis < 3; ++axis) frame.centre[axis] = static_cast<float>(sum[axis] / count);
  return frame;
}

void meshBounds(QxMeshPayload& mesh, QxBounds& bounds) {
  // Only vertices within both the vertex count and the capacity are read.
  const int count = std::min(mesh.vertexCount, mesh.capacity);
  if (count <= 0 || !mesh.currentVertices()) {
    bounds.frameBoxes.clear();
    setUnitBox(bounds);
    return;
  }
  // One box per frame, kept in step with the frame count.
  bounds.frameBoxes.assign(static_cast<std::size_t>(mesh.frameCount), QxFrameBox{});
  // A frame with no vertex array keeps a default-constructed box.
  for (int frame = 0; frame < mesh.frameCount; ++frame)
    if (const float* vertices = mesh.frameVertices(frame))
      bounds.frameBoxes[static_cast<std::size_t>(frame)] = frameBox(vertices, count);
  // The node's box and centre follow the mesh's current frame, which must lie below frameCount.
  const QxFrameBox& current = bounds.frameBoxes[static_cast<std::size_t>(mesh.currentFrame)];
  std::copy(std::begin(current.centre), std::end(current.centre), bounds.centre);
  std::copy(std::begin(current.box), std::end(current.box), bounds.box);
}

}  // namespace

void QxNodeComputeBounds(QxNode& node) {
  QxBounds& bounds = node.bounds;
  if (const QxBoxPayload* box = QxNodeBox(&node)) {
    std::fill(std::begin(bounds.centre), std::end(bounds.centre), 0.0f);
    for (int axis = 0; axis < 3; ++axis) {
      bounds.box[axis * 2] = -box->size[axis] / 2.0f;
      bounds.box[axis * 2 + 1] = box->size[axis] / 2.0f;
    }
  } else if (QxMeshPayload* mesh = QxNodeMesh(&node)) {
    meshBounds(*mesh, bounds);
  } else {
    setUnitBox(bounds);
  }
  QxBoundsUpdateRadius(bounds);
}

void QxBoundsUpdateRadius(QxBounds& bounds) {
  const float largest =
      std::max({bounds.box[1] - bounds.box[0], bounds.box[3] - bounds.box[2], bounds.box[5] - bounds.box[4]});
  // Uses half the largest extent, not half the diagonal: a 4 x 2 x 6 box gives largest 6 and
  // radiusSq 9.
  bounds.radiusSq = (largest / 2.0f) * (largest / 2.0f);
}

void QxMeshUpdateBounds(QxNodeHandle handle) {
  QxNode* node = QxNodeResolve(handle);
  // Non-mesh nodes and unknown handles are ignored.
  if (node && QxNodeMesh(node)) QxNodeComputeBounds(*node);
}
