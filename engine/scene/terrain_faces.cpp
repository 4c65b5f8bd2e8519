// Reading terrain faces: corners, the point-over-face tests, heights and exit edges.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/qx_math.h"
#include "engine/scene/node.h"
#include "engine/scene/terrain.h"

namespace {
// Twice the signed x, y areas of point with each edge: (P, p0, p1), (P, p1, p2), (P, p2, p0).
struct EdgeAreas {
  // Each is twice the signed x, y area of the point with one edge, and is non-negative for every
  // edge when the point lies over a counter-clockwise face: b goes with edge p0-p1, c with p1-p2
  // and d with p2-p0.
  float b, c, d;
};
// The area with the edge opposite a corner is that corner's weight, so c weights p0, d weights p1
// and b weights p2 in the height below.
EdgeAreas edgeAreas(const float* const p[3], const float* point) {
  return {QxTriangleArea2XY(point, p[0], p[1]), QxTriangleArea2XY(point, p[1], p[2]),
          QxTriangleArea2XY(point, p[2], p[0])};
}
// Inside (edges included) of a counter-clockwise face; a face without area holds nothing.
bool inside(const EdgeAreas& a) { return a.b >= 0.0f && a.c >= 0.0f && a.d >= 0.0f && a.b + a.c + a.d > 0.0f; }

// The z part of the 2D cross product: positive when v lies counter-clockwise of u, zero when they
// are parallel.
float cross2(const float* u, const float* v) { return u[0] * v[1] - u[1] * v[0]; }
}  // namespace

// A triangle record keeps its kind in word 0 and its three vertex indices in words 3 to 5; on
// false, corners may already be partly written.
bool QxMeshTriangleCorners(QxMeshPayload& mesh, const std::int32_t* record, const float* corners[3]) {
  if (record[0] != kQxPrimitiveTriangle) return false;
  const float* vertices = mesh.currentVertices();
  if (!vertices) return false;
  // Indices must lie below both the vertex count and the capacity, so a count larger than the
  // storage cannot reach past it.
  const std::int32_t held = std::min(mesh.vertexCount, mesh.capacity);
  for (int k = 0; k < 3; ++k) {
    const std::int32_t index = record[3 + k];
    if (index < 0 || index >= held) return false;
    // Corners point into the current vertex array, with kQxVertexFloats floats per vertex, rather
    // than copying it.
    corners[k] = vertices + static_cast<std::size_t>(index) * kQxVertexFloats;
  }
  return true;
}

bool QxTerrainFaceCorners(const QxTerrain& terrain, int face, const float* corners[3]) {
  QxMeshPayload* mesh = QxNodeMesh(terrain.mesh);
  // The face must be valid for both the terrain and its mesh.
  if (!mesh || face < 0 || face >= terrain.faceCount || face >= mesh->primitiveCount) return false;
  const std::size_t at = static_cast<std::size_t>(face) * kQxTriangleWords;
  // The usable length is the smaller of listLength (negative taken as 0) and the vector's real
  // size, so the record read below stays inside primitives.
  const std::size_t length = std::min(static_cast<std::size_t>(std::max(mesh->listLength, 0)), mesh->primitives.size());
  if (at + kQxTriangleWords > length) return false;
  return QxMeshTriangleCorners(*mesh, mesh->primitives.data() + at, corners);
}

// Returns 1 and, if asked, the interpolated z when the point's x, y lies over the face. For
// example, corners (0,0,0), (2,0,2) and (0,2,4) with inverseArea 0.25 at point (1,0.5) give c=1,
// d=2, b=1 and a height of 0.25*(0+4+4)=2.
int QxTriangleHeightAt(const float* const corners[3], const float* point, float inverseArea, float* height) {
  const EdgeAreas a = edgeAreas(corners, point);
  if (!inside(a)) return 0;
  if (height)
    *height = std::abs(inverseArea) < kQxZeroTolerance
                  ? 0.0f
                  : inverseArea * (a.c * corners[0][2] + a.d * corners[1][2] + a.b * corners[2][2]);
  return 1;
}

// The same x, y test as QxTriangleHeightAt, without a height.
int QxTriangleContainsXY(const float* const corners[3], const float* point) {
  return inside(edgeAreas(corners, point)) ? 1 : 0;
}

// Compares only z: true when any corner's height is strictly within tolerance of the point's,
// whatever their x and y.
int QxTriangleNearHeight(const float* const corners[3], const float* point, float tolerance) {
  for (int k = 0; k < 3; ++k)
    if (std::abs(corners[k][2] - point[2]) < tolerance) return 1;
  return 0;
}

// Scans the faces in index order and returns the first one over the point, or -1; faces whose
// corners cannot be read are skipped, and height is written only on a hit.
int QxTerrainFaceUnder(const QxTerrain& terrain, const float* point, float* height) {
  for (int face = 0; face < terrain.faceCount; ++face) {
    const float* corners[3];
    if (QxTerrainFaceCorners(terrain, face, corners) &&
        QxTriangleHeightAt(corners, point, terrain.inverseAreas[static_cast<std::size_t>(face)], height))
      return face;
  }
  return -1;
}

// From its use below, the list starts with a count followed by that many face indices; faces
// outside the offset table give null.
const std::int32_t* QxTerrainNeighbours(const QxTerrain& terrain, int face) {
  if (face < 0 || static_cast<std::size_t>(face) >= terrain.neighbourOffsets.size()) return nullptr;
  return terrain.neighbours.data() + terrain.neighbourOffsets[static_cast<std::size_t>(face)];
}

// The face's edges (A, B), (B, C), (C, A) whose ends lie on both sides of (or on) the line
// through position along direction are crossed by it, one ahead of the position and one behind
// it; the ray leaves the face through the one reached farthest along direction.
int QxTerrainFindExitEdge(const QxTerrain& terrain, int face, const float* position, const float* direction) {
  // A direction without x, y parts defines no line across the face, so it gives 0, the same as
  // finding no edge.
  if (std::abs(direction[0]) < kQxZeroTolerance && std::abs(direction[1]) < kQxZeroTolerance) return 0;
  QxMeshPayload* mesh = QxNodeMesh(terrain.mesh);
  const float* corners[3];
  if (!mesh || !QxTerrainFaceCorners(terrain, face, corners)) return 0;
  // Words 3 to 5 of the face's record, the vertex indices its corners came from; the corner lookup
  // above has already checked that they are in range.
  const std::int32_t* indices = mesh->primitives.data() + static_cast<std::size_t>(face) * kQxTriangleWords + 3;
  int exit = -1;
  // Starting at minus infinity means the first crossed edge is always taken.
  float farthest = -std::numeric_limits<float>::infinity();
  for (int k = 0; k < 3; ++k) {
    const float* a = corners[k];
    const float* b = corners[(k + 1) % 3];
    const float toA[2] = {a[0] - position[0], a[1] - position[1]};
    const float toB[2] = {b[0] - position[0], b[1] - position[1]};
    const float sideA = cross2(direction, toA);
    const float sideB = cross2(direction, toB);
    // A positive product puts both ends strictly on one side, so the line misses the edge; an end
    // lying on the line gives zero and is kept.
    if (sideA * sideB > 0.0f) continue;
    float along;
    if (sideA == sideB) {  // the edge lies on the line
      along = std::max(QxVectorDot2(direction, toA), QxVectorDot2(direction, toB));
    } else {
      // t is the fraction from A to B where the side changes sign; for example sideA=2 and
      // sideB=-1 give t=2/3.
      const float t = sideA / (sideA - sideB);
      const float cross[2] = {toA[0] + (toB[0] - toA[0]) * t, toA[1] + (toB[1] - toA[1]) * t};
      // along is scaled by the length of direction, which is the same for every edge, so the
      // comparison still picks the farthest crossing.
      along = QxVectorDot2(direction, cross);
    }
    if (along > farthest) {
      farthest = along;
      exit = k;
    }
  }
  if (exit < 0) return 0;
  const std::int32_t a = indices[exit];
  const std::int32_t b = indices[(exit + 1) % 3];
  // edges holds triples of two vertex indices and a value; the pair matches in either order and
  // its third word is returned.
  for (std::size_t e = 0; e + 2 < terrain.edges.size(); e += 3)
    if ((terrain.edges[e] == a && terrain.edges[e + 1] == b) || (terrain.edges[e] == b && terrain.edges[e + 1] == a))
      return terrain.edges[e + 2];
  return 0;
}

// Appends the first three floats of each corner of the node's face and then of each neighbour, and
// returns how many faces were added; out is not cleared first.
int QxNodeGetGroundTriangles(QxNodeHandle handle, std::vector<float>& out) {
  const QxNode* node = QxNodeResolve(handle);
  if (!node || !node->terrain || node->face < 0) return 0;
  const QxTerrain& terrain = *node->terrain;
  int appended = 0;
  const auto append = [&](int face) {
    const float* corners[3];
    if (!QxTerrainFaceCorners(terrain, face, corners)) return false;
    for (const float* corner : corners) out.insert(out.end(), corner, corner + 3);
    ++appended;
    return true;
  };
  // When the node's own face cannot be read, nothing is appended and neighbours are not tried;
  // neighbours that fail are skipped.
  if (!append(node->face)) return 0;
  if (const std::int32_t* neighbours = QxTerrainNeighbours(terrain, node->face)) {
    for (std::int32_t k = 1; k <= neighbours[0]; ++k) append(neighbours[k]);
  }
  return appended;
}
