/*
 * Tests a segment against one wall piece: its plane first, then the height band, then the span
 * between the piece's ends.
 */
#include "game/world/wall_piece.h"

#include <algorithm>
#include <cmath>

namespace game {

bool WallPiece::Hit(const Point3& origin, const Point3& direction, float* out) const {
  const float t = PlaneRayParam(origin, direction, plane);
  *out = t;
  if (!(t > 0.0f && t <= 1.0f)) return false;
  const Point3 hit = origin + direction * t;
  const float base = std::min(start[2], end[2]);
  if (!(hit[2] >= base && hit[2] <= base + kHeight)) return false;
  const float dx = end[0] - start[0], dy = end[1] - start[1];
  // The method divides by whichever of dx and dy is larger, so an edge along y (dx=0) is measured
  // along y.
  const float along = std::fabs(dy) < std::fabs(dx) ? (hit[0] - start[0]) / dx : (hit[1] - start[1]) / dy;
  return along >= 0.0f && along <= 1.0f;
}

}  // namespace game
