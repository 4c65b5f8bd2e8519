/*
 * Finds the outline of a floor mesh and picks spawn points along it. Build must run first: it
 * stores the mesh and splits each triangle into three directed edges. It then cancels every pair
 * of opposite edges, so only unshared edges remain. FindSpawnPoints then reads the same mesh's
 * vertex positions to place up to kMarkers points.
 */
#include "game/battle/arena_edges.h"

#include <cmath>

#include "library/kroapi.h"

namespace game {
namespace {
constexpr float kArenaHalfTurn = 1.5707963f;  // the edge normal is the edge turned by +pi/2
}  // namespace

CArenaEdges::~CArenaEdges() {
  DeleteMarkers();
  ClearMarker();
}

void CArenaEdges::Build(QxNodeHandle mesh) {
  edges_.clear();
  mesh_ = mesh;
  int count = 0;
  const std::int32_t* faces = mesh ? QxMeshGetFaces(mesh, &count) : nullptr;
  if (!faces) return;
  std::vector<Edge> all;
  // Triangle records are six words; pair records three plus two per pair.
  const std::int32_t* record = faces;
  for (int face = 0; face < count; ++face) {
    // The walk stops at the first record of an unknown type, and the faces after it are ignored. A
    // pair record with 4 pairs spans 3+8 = 11 words.
    if (record[0] == kQxPrimitiveTriangle) {
      const int v[3] = {record[3], record[4], record[5]};
      // Each directed edge keeps the triangle's remaining vertex as its third.
      all.push_back({v[0], v[1], v[2], face});
      all.push_back({v[1], v[2], v[0], face});
      all.push_back({v[2], v[0], v[1], face});
      record += 6;
    } else if (record[0] == kQxPrimitivePairs) {
      record += 3 + 2 * record[2];
    } else {
      break;
    }
  }
  std::vector<bool> removed(all.size(), false);
  // Triangles (0,1,2) and (2,1,3) give 1->2 and 2->1, which cancel, leaving 0->1, 2->0, 1->3 and
  // 3->2. Each edge cancels at most one partner, so an edge shared by three faces keeps one copy.
  // Two edges in the same direction never cancel.
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (removed[i]) continue;
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      if (removed[j] || all[i].a != all[j].b || all[i].b != all[j].a) continue;
      removed[i] = removed[j] = true;
      break;
    }
  }
  for (std::size_t i = 0; i < all.size(); ++i)
    if (!removed[i]) edges_.push_back(all[i]);
}

bool CArenaEdges::FindSpawnPoints(const float* centre, float keepAway, float spacing, float inset, int count,
                                  std::array<std::array<float, 3>, kMarkers>& points,
                                  std::array<std::array<float, 3>, kMarkers>& directions) {
  // Markers from any earlier call are destroyed first.
  DeleteMarkers();
  // Clamped because the output arrays hold only kMarkers entries.
  if (count > kMarkers) count = kMarkers;
  int found = 0;
  int vertexCount = 0, stride = 0;
  const float* vertices = mesh_ ? QxMeshGetVertices(mesh_, &vertexCount, nullptr, &stride) : nullptr;
  // Without vertices the result is true only when nothing was asked for.
  if (!vertices) return count <= 0;
  for (const Edge& edge : edges_) {
    if (found >= count) break;
    // Edges whose indices fall outside the vertex list are skipped rather than read.
    if (edge.a < 0 || edge.b < 0 || edge.a >= vertexCount || edge.b >= vertexCount) continue;
    // The stride counts floats per vertex, since it offsets a float pointer.
    const float* a = vertices + edge.a * stride;
    const float* b = vertices + edge.b * stride;
    float along[3] = {b[0] - a[0], b[1] - a[1], 0.0f};
    const float length = std::hypot(along[0], along[1]);
    // Edges that are flat in XY, with zero length, have no usable normal.
    if (length < 1e-6f) continue;
    along[0] /= length;
    along[1] /= length;
    float normal[3] = {0.0f, 0.0f, 0.0f};
    ::vkt::Turn2DVectorAngle(along, kArenaHalfTurn, normal);
    // Only x and y are pushed along the normal; z stays the midpoint's height. For a=(0,0,0),
    // b=(4,0,2), normal (0,1) and inset 0.5, the result is (2,0.5,1).
    const std::array<float, 3> candidate = {(a[0] + b[0]) * 0.5f + normal[0] * inset,
                                            (a[1] + b[1]) * 0.5f + normal[1] * inset, (a[2] + b[2]) * 0.5f};
    if (::vkt::GetVectorLength(candidate.data(), centre) < keepAway) continue;
    bool crowded = false;
    // Spacing is checked only against points accepted during this call.
    for (int i = 0; i < found && !crowded; ++i)
      crowded = ::vkt::GetVectorLength(candidate.data(), points[static_cast<std::size_t>(i)].data()) < spacing;
    if (crowded) continue;
    points[static_cast<std::size_t>(found)] = candidate;
    directions[static_cast<std::size_t>(found)] = {normal[0], normal[1], 0.0f};
    ++found;
  }
  // On a shortfall, entries at and after `found` keep whatever the caller passed in.
  return found >= count;
}

void CArenaEdges::ClearMarker() {
  // Zeroing the handle makes repeated calls, including the destructor's, harmless.
  if (extraMarker_) QxNodeDestroy(extraMarker_);
  extraMarker_ = 0;
}

void CArenaEdges::DeleteMarkers() {
  for (QxNodeHandle& marker : markers_) {
    if (marker) QxNodeDestroy(marker);
    marker = 0;
  }
}

}  // namespace game
