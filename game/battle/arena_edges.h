// The outline of the battle floor: the edges of the floor mesh's faces that no other face
// shares. Later waves of enemies are placed along it, inside the floor and away from the hero.
#pragma once

#include <array>
#include <vector>

#include "engine/scene/qx_scene.h"

namespace game {

class CArenaEdges {
 public:
  static constexpr int kMarkers = 5;

  struct Edge {
    int a = 0;
    int b = 0;
    int third = 0;  // the face's third vertex
    int face = 0;
  };

  CArenaEdges() = default;
  ~CArenaEdges();
  CArenaEdges(const CArenaEdges&) = delete;
  CArenaEdges& operator=(const CArenaEdges&) = delete;

  // Every face edge of the mesh, minus each pair where one edge is the other reversed.
  void Build(QxNodeHandle mesh);
  // Walks the edges in order: the midpoint pushed `inset` along the edge's normal (b - a
  // turned by +pi/2), accepted when at least keepAway from centre and spacing from every
  // point already taken; the normal is its direction. True when count points were found.
  bool FindSpawnPoints(const float* centre, float keepAway, float spacing, float inset, int count,
                       std::array<std::array<float, 3>, kMarkers>& points,
                       std::array<std::array<float, 3>, kMarkers>& directions);
  // Deletes the extra marker node.
  void ClearMarker();

  const std::vector<Edge>& Edges() const { return edges_; }

 private:
  void DeleteMarkers();

  std::array<QxNodeHandle, kMarkers> markers_{};
  QxNodeHandle extraMarker_ = 0;
  QxNodeHandle mesh_ = 0;
  std::vector<Edge> edges_;
};

}  // namespace game
