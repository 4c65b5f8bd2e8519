/*
 * Finds a triangle mesh's boundary in x and y. Edges are counted as unordered vertex pairs; those
 * used by exactly one triangle become two-point chains whose ends set the bounding box. Chains
 * merge wherever an end of one equals an end of another, until a full pass merges nothing, and a
 * chain whose ends meet becomes a ring. ExtractTerrainOutline first gathers the triangles from the
 * engine's face records.
 */
#include "game/world/automap_outline.h"

#include <algorithm>
#include <map>
#include <utility>

namespace game {
namespace {

// Exact float equality: ends differing by any rounding stay apart, and z is ignored.
bool SameAutomapOutlinePlace(const AutomapOutlinePoint& a, const AutomapOutlinePoint& b) { return a.x == b.x && a.y == b.y; }

// Joins chain `from` onto `into` when an end of one meets an end of the other; true when done.
bool JoinAutomapOutlineChains(AutomapOutlineRing& into, AutomapOutlineRing& from) {
  // The shared point is kept once: from is appended forwards or reversed after into's back, or
  // prepended before its front.
  if (SameAutomapOutlinePlace(into.back(), from.front())) {
    into.insert(into.end(), from.begin() + 1, from.end());
  } else if (SameAutomapOutlinePlace(into.back(), from.back())) {
    into.insert(into.end(), from.rbegin() + 1, from.rend());
  } else if (SameAutomapOutlinePlace(into.front(), from.back())) {
    into.insert(into.begin(), from.begin(), from.end() - 1);
  } else if (SameAutomapOutlinePlace(into.front(), from.front())) {
    into.insert(into.begin(), from.rbegin(), from.rend() - 1);
  } else {
    return false;
  }
  return true;
}

}  // namespace

AutomapOutline OutlineOfTriangles(const std::vector<int>& triangleIndices, const float* positions, int vertexCount,
                                  int stride) {
  // Edges as unordered pairs, in the order first met; those used once bound the ground.
  std::map<std::pair<int, int>, int> uses;
  std::vector<std::pair<int, int>> edges;
  for (std::size_t t = 0; t + 2 < triangleIndices.size(); t += 3) {
    const int* corners = &triangleIndices[t];
    // A triangle with any index outside the vertex range is skipped whole.
    if (std::any_of(corners, corners + 3, [vertexCount](int i) { return i < 0 || i >= vertexCount; })) continue;
    for (int k = 0; k < 3; ++k) {
      const std::pair<int, int> edge{corners[k], corners[(k + 1) % 3]};
      const std::pair<int, int> key{std::min(edge.first, edge.second), std::max(edge.first, edge.second)};
      // The sorted key makes a-b and b-a one edge; the direction first met is kept.
      if (uses[key]++ == 0) edges.push_back(edge);
    }
  }

  AutomapOutline outline;
  std::vector<AutomapOutlineRing> chains;
  bool first = true;
  for (const auto& edge : edges) {
    // An edge shared by two or more triangles is interior and left out.
    if (uses[{std::min(edge.first, edge.second), std::max(edge.first, edge.second)}] != 1) continue;
    AutomapOutlineRing chain;
    for (const int index : {edge.first, edge.second}) {
      const float* p = positions + static_cast<std::ptrdiff_t>(index) * stride;
      chain.push_back({p[0], p[1], p[2]});
      // With no boundary edge the box stays all zero and the rings empty.
      if (first || p[1] > outline.greatestY) outline.greatestY = p[1];
      if (first || p[0] > outline.greatestX) outline.greatestX = p[0];
      if (first || p[1] < outline.smallestY) outline.smallestY = p[1];
      if (first || p[0] < outline.smallestX) outline.smallestX = p[0];
      first = false;
    }
    chains.push_back(std::move(chain));
  }

  std::vector<bool> dropped(chains.size(), false);
  // A join lengthens chain i, which may now meet a chain already passed over, so passes repeat
  // until none joins.
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < chains.size(); ++i) {
      if (dropped[i]) continue;
      for (std::size_t j = i + 1; j < chains.size(); ++j) {
        if (dropped[j] || !JoinAutomapOutlineChains(chains[i], chains[j])) continue;
        dropped[j] = true;
        joined = true;
      }
    }
  }
  for (std::size_t i = 0; i < chains.size(); ++i) {
    if (dropped[i]) continue;
    AutomapOutlineRing& ring = chains[i];
    // A lone triangle a-b-c joins to a, b, c, a, trimmed to a, b, c.
    if (ring.size() > 2 && SameAutomapOutlinePlace(ring.front(), ring.back())) ring.pop_back();
    outline.rings.push_back(std::move(ring));
  }
  return outline;
}

std::optional<AutomapOutline> ExtractTerrainOutline(QxNodeHandle ground) {
  int recordCount = 0;
  const std::int32_t* records = QxMeshGetFaces(ground, &recordCount);
  int vertexCount = 0, stride = 0;
  const float* positions = QxMeshGetVertices(ground, &vertexCount, nullptr, &stride);
  if (!records || !positions || recordCount <= 0) return std::nullopt;
  std::vector<int> triangles;
  const std::int32_t* record = records;
  for (int r = 0; r < recordCount; ++r) {
    // A triangle record is 6 ints with indices at 3 to 5; a pairs record spans 3 ints plus two per
    // count in record[2]; any other record stops the walk, keeping the triangles read so far.
    if (record[0] == kQxPrimitiveTriangle) {
      triangles.insert(triangles.end(), record + 3, record + 6);
      record += 6;
    } else if (record[0] == kQxPrimitivePairs && record[2] >= 0) {
      record += 3 + 2 * record[2];
    } else {
      break;
    }
  }
  return OutlineOfTriangles(triangles, positions, vertexCount, stride);
}

}  // namespace game
