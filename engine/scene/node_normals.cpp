/*
 * Recomputes the vertex normals, floats 3-5 of each vertex, of a mesh and of each level node in
 * its group, one frame at a time. Mode 1 averages the unit face normals of the triangles that use
 * each vertex. Any other mode keeps the existing normals and averages them among vertices whose
 * positions agree within 0.01 on every axis. Lit and screen-space meshes are skipped. Only the
 * first min(vertexCount, capacity) vertices of each frame are changed.
 */
#include <cmath>

#include "engine/math/qx_math.h"
#include "engine/scene/lod.h"
#include "engine/scene/node.h"

namespace {

// Positions match only when every axis differs by strictly less than this.
constexpr float kSamePosition = 0.01f;

// Each vertex gets the plain mean of the unit normals of the triangles that use it, or
// (0, 0, 1) when none does.
void meanTriangleNormals(QxMeshPayload& mesh, float* vertices, int count) {
  // Sums are kept in double, so many faces can be added with less rounding.
  std::vector<double> sums(static_cast<std::size_t>(count) * 3, 0.0);
  std::vector<int> uses(static_cast<std::size_t>(count), 0);
  QxMeshForEachPrimitive(mesh, [&](const QxPrimitiveRecord& record) {
    if (record.words[0] != kQxPrimitiveTriangle) return;
    const std::int32_t* corners = record.words + 3;
    for (int i = 0; i < 3; ++i)
      if (corners[i] < 0 || corners[i] >= count) return;
    const float* a = vertices + corners[0] * kQxVertexFloats;
    const float* b = vertices + corners[1] * kQxVertexFloats;
    const float* c = vertices + corners[2] * kQxVertexFloats;
    const float ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float ac[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    float normal[3];
    QxVectorCross(normal, ab, ac);
    QxVectorNormalize(normal);
    for (int i = 0; i < 3; ++i) {
      const auto vertex = static_cast<std::size_t>(corners[i]);
      for (int axis = 0; axis < 3; ++axis) sums[vertex * 3 + static_cast<std::size_t>(axis)] += normal[axis];
      ++uses[vertex];
    }
  });
  for (int i = 0; i < count; ++i) {
    float* normal = vertices + i * kQxVertexFloats + 3;
    const auto vertex = static_cast<std::size_t>(i);
    if (uses[vertex] == 0) {
      normal[0] = normal[1] = 0.0f;
      normal[2] = 1.0f;
      continue;
    }
    for (int axis = 0; axis < 3; ++axis)
      normal[axis] = static_cast<float>(sums[vertex * 3 + static_cast<std::size_t>(axis)] / uses[vertex]);
  }
}

bool samePosition(const float* a, const float* b) {
  for (int axis = 0; axis < 3; ++axis)
    if (std::fabs(a[axis] - b[axis]) >= kSamePosition) return false;
  return true;
}

// Vertices at the same position share the mean of their normals.
void shareNormalsAtSharedPositions(float* vertices, int count) {
  // Each vertex averages the unchanged normals from this copy, so the result does not depend on
  // the order in which vertices are processed.
  const std::vector<float> original(vertices, vertices + static_cast<std::ptrdiff_t>(count) * kQxVertexFloats);
  for (int i = 0; i < count; ++i) {
    const float* self = original.data() + i * kQxVertexFloats;
    double sum[3] = {};
    int partners = 0;
    // The loop includes the vertex itself, so partners below 2 means no other vertex shares its
    // position. The cost is quadratic in count.
    for (int j = 0; j < count; ++j) {
      const float* other = original.data() + j * kQxVertexFloats;
      if (!samePosition(self, other)) continue;
      for (int axis = 0; axis < 3; ++axis) sum[axis] += other[3 + axis];
      ++partners;
    }
    if (partners < 2) continue;
    for (int axis = 0; axis < 3; ++axis)
      vertices[i * kQxVertexFloats + 3 + axis] = static_cast<float>(sum[axis] / partners);
  }
}

void computeNormals(QxMeshPayload* mesh, int mode) {
  if (!mesh || mesh->flags & (kQxMeshLit | kQxMeshScreenSpace)) return;
  const int count = std::min(mesh->vertexCount, mesh->capacity);
  for (int frame = 0; frame < mesh->frameCount; ++frame) {
    float* vertices = mesh->frameVertices(frame);
    // Frames without a full block in the array are skipped.
    if (!vertices || count <= 0) continue;
    if (mode == 1)
      meanTriangleNormals(*mesh, vertices, count);
    else
      shareNormalsAtSharedPositions(vertices, count);
  }
}

}  // namespace

void QxMeshComputeNormals(QxNodeHandle handle, int mode) {
  QxNode* node = QxNodeResolve(handle);
  computeNormals(QxNodeMesh(node), mode);
  QxLodForEachLevel(node, [mode](QxNode* level) { computeNormals(QxNodeMesh(level), mode); });
}
