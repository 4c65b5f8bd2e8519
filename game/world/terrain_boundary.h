// The walls along the outlines of a field's terrain polygons, filed in a grid, and the
// obstacle volumes standing in the field: where and whether a segment is stopped.
#pragma once

#include <vector>

#include "engine/scene/qx_scene.h"
#include "game/world/ax_grid_space_manager.h"
#include "game/world/obj_bound_volume.h"

namespace game {

class TerrainBoundary {
 public:
  TerrainBoundary() = default;
  TerrainBoundary(const TerrainBoundary&) = delete;
  TerrainBoundary& operator=(const TerrainBoundary&) = delete;
  virtual ~TerrainBoundary() = default;

  // Engine nodes the boundary owns (destroyed by Clear).
  std::vector<QxNodeHandle> nodes;
  // Volumes that stop segments; not owned.
  std::vector<const ObjBoundVolume*> obstacles;

  void Clear();
  // One wall piece per edge (from the last point to the first, then around) of every polygon
  // of more than two points; edges shorter than 0.0001 are left out.
  void Build(const std::vector<std::vector<Point3>>& polygons);
  // The farthest stop along the segment: a wall the segment runs into, or an obstacle.
  bool ClipSegment(const Point3& start, const Point3& end, float* out) const;
  // Whether an obstacle stands on the segment, its first and last tenth aside; walls are not
  // consulted.
  bool SegmentBlocked(const Point3& start, const Point3& end) const;

  const std::vector<WallPiece>& Pieces() const { return pieces_; }
  const AxGridSpaceManager& Grid() const { return grid_; }

 private:
  std::vector<WallPiece> pieces_;
  AxGridSpaceManager grid_;
};

}  // namespace game
