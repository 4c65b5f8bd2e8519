// The ground under a node: corner checks, tilting to a face and the nearest boundary edge.
#include <algorithm>
#include <cmath>

#include "engine/math/qx_math.h"
#include "engine/scene/movement.h"
#include "engine/scene/node.h"
#include "engine/scene/terrain.h"
#include "engine/scene/transform.h"

namespace {

// A face whose corners cannot be fetched counts as not under the point. Only x and y are compared
// here.
bool overFace(const QxTerrain& terrain, int face, const float* point) {
  const float* corners[3];
  return QxTerrainFaceCorners(terrain, face, corners) && QxTriangleContainsXY(corners, point);
}

// Over the current face, else one of its neighbours, else any face with a vertex near the
// point's height.
bool hasGround(const QxTerrain& terrain, int face, const float* point) {
  if (overFace(terrain, face, point)) return true;
  // A neighbour entry is a count followed by that many face indices.
  if (const std::int32_t* entry = QxTerrainNeighbours(terrain, face))
    for (std::int32_t i = 1; i <= entry[0]; ++i)
      if (overFace(terrain, entry[i], point)) return true;
  // The full scan also asks for a vertex near the point's height, within terrain.tolerance.
  // Without it, a face far above or below at the same x, y would count as ground. The current face
  // and its neighbours are accepted on x, y alone.
  for (int other = 0; other < terrain.faceCount; ++other) {
    const float* corners[3];
    if (QxTerrainFaceCorners(terrain, other, corners) && QxTriangleContainsXY(corners, point) &&
        QxTriangleNearHeight(corners, point, terrain.tolerance))
      return true;
  }
  return false;
}

// The z of the 2D cross product: positive when v turns counter-clockwise from u.
float cross2(const float* u, const float* v) { return u[0] * v[1] - u[1] * v[0]; }

}  // namespace

void QxNodeWorldFrameOf(QxNode* node, float* position, float* forward, float* up) {
  QxNodeGetWorldFrame(QxNodeHandleOf(node), position, forward, up);
}

void QxNodeWorldBoxOf(QxNode* node, float* centre, float* corners) {
  QxNodeGetWorldBox(QxNodeHandleOf(node), centre, corners, nullptr);
}

// Turns the 2D forward into the direction a check looks. Behind negates it, side maps (x,y) to
// (y,−x), the other side to (−y,x), and any other kind, including kQxCheckAll, keeps forward.
// Example: forward (0,1) gives side (1,0) and other side (−1,0). z is set to 0 in all cases.
void QxGroundCheckDirection(int kind, const float* f, float* out) {
  const float x = f[0];
  const float y = f[1];
  switch (kind) {
    case kQxCheckBehind:
      out[0] = -x, out[1] = -y;
      break;
    case kQxCheckSide:
      out[0] = y, out[1] = -x;
      break;
    case kQxCheckOtherSide:
      out[0] = -y, out[1] = x;
      break;
    default:
      out[0] = x, out[1] = y;
      break;
  }
  out[2] = 0.0f;
}

int QxNodeGroundCheck(QxNode* node, const QxTerrain& terrain, const float* position, const float* forward, int kind) {
  float corners[24];
  QxNodeWorldBoxOf(node, nullptr, corners);
  float d[3];
  QxGroundCheckDirection(kind, forward, d);
  for (int c = 0; c < 8; ++c) {
    const float* corner = corners + c * 3;
    const float offset[2] = {corner[0] - position[0], corner[1] - position[1]};
    // Only corners whose horizontal offset from the position has a positive dot with the check
    // direction are tested; kQxCheckAll tests all eight. Any tested corner without ground fails
    // the whole check.
    const bool relevant = kind == kQxCheckAll || QxVectorDot2(offset, d) > 0.0f;
    if (relevant && !hasGround(terrain, node->face, corner)) return 0;
  }
  return 1;
}

void QxNodeTiltToNormal(QxNode* node, const float* point, const float* up, const float* normal) {
  const float cosine = QxVectorDot(up, normal);
  // Already aligned: no rotation is needed, and the cross product below would be zero.
  if (std::abs(cosine - 1.0f) <= kQxZeroTolerance) return;
  float axis[3];
  QxVectorCrossNormalized(axis, up, normal);
  float rotation[12];
  // Rotates about the line through point along up × normal. The cosine is clamped so acos gets a
  // valid argument, and the angle is converted to degrees for the matrix call.
  QxMatrixRotateAboutLine(rotation, point, axis, std::acos(std::clamp(cosine, -1.0f, 1.0f)) * kQxRadiansToDegrees);
  QxNodeApplyMatrix(node, rotation, 2);
}

// Casts horizontal rays from the node's position through each box corner on the chosen side (ahead
// or behind), and finds the nearest terrain edge those rays cross. Returns 0 when the node has no
// terrain mesh, no face, or no output buffer.
int QxNodeFindTerrainEdge(QxNodeHandle handle, float* out, int components, int ahead, float degrees) {
  QxNode* node = QxNodeResolve(handle);
  const QxTerrain* terrain = node ? node->terrain : nullptr;
  QxMeshPayload* mesh = terrain ? QxNodeMesh(terrain->mesh) : nullptr;
  if (!mesh || node->face == -1 || !out) return 0;
  const float limit = std::cos(degrees * kQxDegreesToRadians);
  float position[3];
  float forward[3];
  float corners[24];
  QxNodeWorldFrameOf(node, position, forward, nullptr);
  QxNodeWorldBoxOf(node, nullptr, corners);
  float d[3] = {ahead ? forward[0] : -forward[0], ahead ? forward[1] : -forward[1], 0.0f};
  QxVectorNormalize2(d);
  // The ground level is the node's z minus the height it was set to keep above the terrain.
  const float ground = position[2] - node->height;
  const float* vertices = mesh->currentVertices();
  // Vertex indices must fit both the per-frame count and the capacity. An index out of range gives
  // null, and its edge is skipped.
  const int held = std::min(mesh->vertexCount, mesh->capacity);
  const auto vertex = [&](std::int32_t index) -> const float* {
    return vertices && index >= 0 && index < held ? vertices + static_cast<std::size_t>(index) * kQxVertexFloats
                                                  : nullptr;
  };

  const float* nearestA = nullptr;
  const float* nearestB = nullptr;
  float nearest = 1e20f;
  for (int c = 0; c < 8; ++c) {
    float ray[3] = {corners[c * 3] - position[0], corners[c * 3 + 1] - position[1], 0.0f};
    QxVectorNormalize2(ray);
    if (QxVectorDot2(ray, d) <= 0.0f) continue;
    // The edge list is read in groups of three words, and only the first two of each group are
    // used as the edge's ends.
    for (std::size_t e = 0; e + 2 < terrain->edges.size(); e += 3) {
      const float* a = vertex(terrain->edges[e]);
      const float* b = vertex(terrain->edges[e + 1]);
      if (!a || !b) continue;
      // An edge is kept only when at least one end lies within tolerance of the node's ground
      // level.
      if (std::abs(a[2] - ground) > terrain->tolerance && std::abs(b[2] - ground) > terrain->tolerance) continue;
      const float edge[2] = {b[0] - a[0], b[1] - a[1]};
      const float denominator = cross2(ray, edge);
      if (std::abs(denominator) < kQxZeroTolerance) continue;
      const float toA[2] = {a[0] - position[0], a[1] - position[1]};
      // These solve position + along·ray = a + across·edge. Example: ray (1,0) from the origin, a
      // (5,−1), b (5,1). Then edge is (0,2) and denominator 2, along = 10/2 = 5 and across = 1/2 =
      // 0.5.
      const float along = cross2(toA, edge) / denominator;  // on the ray (a distance: the ray is unit)
      const float across = cross2(toA, ray) / denominator;  // on the edge, 0..1 between its ends
      if (along > 0.0f && across >= 0.0f && across <= 1.0f && along < nearest) {
        nearest = along;
        nearestA = a;
        nearestB = b;
      }
    }
  }
  if (!nearestA) return 0;
  float direction[3] = {nearestA[0] - nearestB[0], nearestA[1] - nearestB[1], nearestA[2] - nearestB[2]};
  // The edge direction is flipped if needed so it points along the check direction.
  if (QxVectorDot2(direction, d) < 0.0f)
    for (float& component : direction) component = -component;
  out[0] = direction[0];
  out[1] = direction[1];
  if (components == 3) out[2] = direction[2];
  const float length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1]);
  // out is written whenever an edge is found, but 1 is returned only when the horizontal angle
  // between the edge and the check direction is within the limit. For example, degrees 45 gives a
  // limit of cos 45° ≈ 0.707.
  return length > 0.0f && QxVectorDot2(direction, d) / length >= limit ? 1 : 0;
}
