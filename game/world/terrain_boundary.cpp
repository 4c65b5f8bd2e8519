/*
 * Build turns each polygon edge into a vertical WallPiece and files the pieces in grid_.
 * ClipSegment combines the grid's hit with every obstacle and keeps the farthest stop. Clear
 * destroys the owned nodes and rebuilds the grid from the emptied list.
 */
#include "game/world/terrain_boundary.h"

namespace game {

void TerrainBoundary::Clear() {
  pieces_.clear();
  for (QxNodeHandle node : nodes) QxNodeDestroy(node);
  nodes.clear();
  obstacles.clear();
  // Rebuilding from the empty list keeps the grid from holding pieces that are gone.
  grid_.Build(pieces_);
}

void TerrainBoundary::Build(const std::vector<std::vector<Point3>>& polygons) {
  Clear();
  for (const std::vector<Point3>& polygon : polygons) {
    if (polygon.size() <= 2) continue;
    const Point3* a = &polygon.back();
    for (const Point3& b : polygon) {
      const float length = Length3(b - *a);
      if (length >= 0.0001f) {
        WallPiece piece;
        piece.index = static_cast<std::int32_t>(pieces_.size());
        // The edge's direction, turned 90 degrees counterclockwise in the horizontal plane and
        // made unit length. For example, a=(0,0), b=(2,0) gives a normal of (0,1,0).
        piece.plane.normal = Point3{-(b[1] - (*a)[1]), b[0] - (*a)[0], 0.0f} * (1.0f / length);
        piece.plane.d = -Dot3(piece.plane.normal, *a);
        piece.start = *a;
        piece.end = b;
        pieces_.push_back(piece);
      }
      // a moves on even after a short edge is skipped, so the next piece starts from the skipped
      // edge's end.
      a = &b;
    }
  }
  grid_.Build(pieces_);
}

bool TerrainBoundary::ClipSegment(const Point3& start, const Point3& end, float* out) const {
  float value = 0.0f;
  if (!grid_.QuerySegment(start, end, &value)) value = 0.0f;
  for (const ObjBoundVolume* obstacle : obstacles) {
    float fraction = 0.0f;
    if (obstacle->SegmentHitFraction(start, end, &fraction) && fraction > value) value = fraction;
  }
  // A stop at fraction exactly 0 cannot be told from no stop, so it reports false.
  if (value == 0.0f) return false;
  *out = value;
  return true;
}

bool TerrainBoundary::SegmentBlocked(const Point3& start, const Point3& end) const {
  const Point3 d = end - start;
  const Point3 from = start + d * 0.1f, to = start + d * 0.9f;
  for (const ObjBoundVolume* obstacle : obstacles) {
    float fraction = 0.0f;
    if (obstacle->SegmentHitFraction(from, to, &fraction)) return true;
  }
  return false;
}

}  // namespace game
