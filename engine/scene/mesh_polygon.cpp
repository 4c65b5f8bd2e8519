/*
 * Appends a polygon to a single-frame mesh as a triangle fan. Screen-space meshes take the points
 * as given, four floats each. Model meshes first drop repeated points and nearly flat corners and
 * store only the kept ones. After either form writes its vertices, the node's bounds are extended
 * and a fan over the new vertices is appended, so the order of the points decides the triangles.
 */
#include <algorithm>
#include <vector>

#include "engine/math/qx_math.h"
#include "engine/scene/mesh_append.h"

namespace {

// A corner is kept only when its triangle with its neighbours has an area above this.
constexpr float kMinCornerArea = 0.0001f;
constexpr float kWhite[3] = {1.0f, 1.0f, 1.0f};

const float* pointAt(const float* points, int index, int stride) { return points + index * stride; }

bool samePoint(const float* a, const float* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// The points of a model-form polygon that become vertices: a point repeating the one before it
// counts once, and a corner whose triangle with its neighbours is nearly flat is dropped.
// Fills the polygon normal from the first kept corner.
std::vector<int> keptCorners(const float* points, int count, float* normal) {
  // The comparison wraps around. With points A, B, C, D, A, the first A matches the last and is
  // dropped, leaving B, C, D, A. If every point is the same, nothing is kept.
  std::vector<int> distinct;
  for (int i = 0; i < count; ++i)
    if (!samePoint(pointAt(points, i, 3), pointAt(points, (i + count - 1) % count, 3))) distinct.push_back(i);
  const int n = static_cast<int>(distinct.size());
  std::vector<int> kept;
  for (int i = 0; i < n; ++i) {
    const float* previous = pointAt(points, distinct[static_cast<std::size_t>((i + n - 1) % n)], 3);
    const float* current = pointAt(points, distinct[static_cast<std::size_t>(i)], 3);
    const float* next = pointAt(points, distinct[static_cast<std::size_t>((i + 1) % n)], 3);
    // Neighbours come from the distinct list, not the kept one, so each corner is judged against
    // its original neighbours. The negated test also drops a corner whose area is NaN.
    if (!(QxTriangleArea3D(previous, current, next) > kMinCornerArea)) continue;
    if (kept.empty()) {
      const float toNext[3] = {next[0] - current[0], next[1] - current[1], next[2] - current[2]};
      const float toPrevious[3] = {previous[0] - current[0], previous[1] - current[1], previous[2] - current[2]};
      // The normal is toNext x toPrevious, normalised. When no corner is kept, it stays as the
      // caller set it.
      QxVectorCrossNormalized(normal, toNext, toPrevious);
    }
    kept.push_back(distinct[static_cast<std::size_t>(i)]);
  }
  return kept;
}

void setTexCoords(float* vertex, const float* texcoords, int index) {
  // Without texcoords, u and v are 0. In model form the index is the original point index, so
  // dropped points keep their texcoord slots.
  vertex[6] = texcoords ? texcoords[index * 2] : 0.0f;
  vertex[7] = texcoords ? texcoords[index * 2 + 1] : 0.0f;
}

// Model form: position, then the colour (packed on lit meshes) or the polygon normal, then u, v.
int addModelPolygon(QxNode& node, QxMeshPayload& mesh, const float* points, const float* colours,
                    const float* texcoords, int count) {
  float normal[3] = {};
  const std::vector<int> kept = keptCorners(points, count, normal);
  const int k = static_cast<int>(kept.size());
  // Fewer than three kept corners adds nothing and leaves the mesh untouched.
  if (k < 3) return 0;
  if (!QxMeshReserveVertices(mesh, std::int64_t{mesh.vertexCount} + k, false)) return 0;
  // One six-word record per fan triangle, so 5 corners need 18 words.
  if (!QxMeshReserveWords(mesh, std::int64_t{mesh.listLength} + (k - 2) * 6, false)) return 0;
  const bool lit = (mesh.flags & kQxMeshLit) != 0;
  float* vertex = mesh.currentVertices() + std::size_t{static_cast<std::size_t>(mesh.vertexCount)} * kQxVertexFloats;
  for (int index : kept) {
    std::copy_n(pointAt(points, index, 3), 3, vertex);
    if (lit) {
      // A lit vertex without a given colour is drawn white.
      std::copy_n(colours ? pointAt(colours, index, 3) : kWhite, 3, vertex + 3);
      // Packs the copied colour with the node's opacity as alpha and clears slot 5.
      QxVerticesColorFromFloats(vertex, 1, node.options.opacity);
    } else {
      // Unlit vertices get the given colour, or the polygon normal when none is given.
      std::copy_n(colours ? pointAt(colours, index, 3) : normal, 3, vertex + 3);
    }
    setTexCoords(vertex, texcoords, index);
    vertex += kQxVertexFloats;
  }
  // Raised here so that the bounds and the fan that follow treat these as the last k vertices.
  mesh.vertexCount += k;
  return k;
}

// Screen-space form: x, y, depth and w as given, the packed colour (white when none), u, v.
int addScreenPolygon(QxNode& node, QxMeshPayload& mesh, const float* points, const float* colours,
                     const float* texcoords, int count) {
  // Nothing is dropped in this form; count is already at least 3.
  if (!QxMeshReserveVertices(mesh, std::int64_t{mesh.vertexCount} + count, false)) return 0;
  if (!QxMeshReserveWords(mesh, std::int64_t{mesh.listLength} + std::int64_t{count - 2} * 6, false)) return 0;
  float* vertex = mesh.currentVertices() + std::size_t{static_cast<std::size_t>(mesh.vertexCount)} * kQxVertexFloats;
  for (int i = 0; i < count; ++i) {
    std::copy_n(pointAt(points, i, 4), 4, vertex);
    const float* colour = colours ? pointAt(colours, i, 3) : kWhite;
    QxVertexSetColour(vertex, QxPackColor(colour[0], colour[1], colour[2], node.options.opacity));
    vertex[5] = 0.0f;
    setTexCoords(vertex, texcoords, i);
    vertex += kQxVertexFloats;
  }
  mesh.vertexCount += count;
  return count;
}

}  // namespace

int QxMeshAddPolygon(QxNodeHandle handle, const float* points, const float* colours, const float* texcoords, int count,
                     QxHandle material, int option) {
  QxNode* node = QxNodeResolve(handle);
  if (!points || count < 3) return 0;
  QxMeshPayload* mesh = QxMeshForAppending(node);
  if (!mesh) return 0;
  const bool screen = (mesh->flags & kQxMeshScreenSpace) != 0;
  const int added = screen ? addScreenPolygon(*node, *mesh, points, colours, texcoords, count)
                           : addModelPolygon(*node, *mesh, points, colours, texcoords, count);
  // The model form can keep fewer than three corners, in which case no fan is added.
  if (added < 3) return 0;
  // Uses the number actually added, which can be below count.
  QxMeshExtendBounds(*node, *mesh, added);
  QxMeshAppendFan(*mesh, added, QxMaterialSlotWord(material), option);
  return 1;
}
