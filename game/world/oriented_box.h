// Oriented boxes and planes of the field's collision geometry: ray and segment slab tests and
// the upright character cylinder pushed out of a box.
#pragma once

#include <array>
#include <vector>

#include "game/world/point3.h"

namespace game {

struct OrientedBox {
  Point3 centre{};
  std::array<Point3, 3> axes{};  // unit axes, or zero for a flat side
  Point3 half{};                 // half extents along the axes

  // From a node's world box: axis 1 runs from the first corner to the second, axis 2 from the
  // first to the fifth, axis 3 from the first to the fourth (8 corners, 24 floats).
  static OrientedBox FromCorners(const Point3& centre, const float* corners);
  // Appends the eight corners: 0 = centre - a1 - a2 - a3, 1 = 0 + 2 a1, 2 = 1 + 2 a2,
  // 3 = 2 - 2 a1, 4..7 = 0..3 + 2 a3, with a_i = half_i axis_i.
  void Corners(std::vector<Point3>& out) const;
};

struct Plane {
  Point3 normal{};
  float d = 0.0f;  // a point p lies on the plane when normal . p + d = 0
};

// The parameter t at which origin + t direction meets the plane; for a direction along the
// plane, kFloatMax off the plane and 0 on it.
float PlaneRayParam(const Point3& origin, const Point3& direction, const Plane& plane);

// Slab test; out is the entry distance, or the exit distance when the origin is inside. Along an
// axis the direction runs square to, the origin must lie within the slab.
bool RayHitsOrientedBox(const Point3& origin, const Point3& direction, const OrientedBox& box, float* out);
// Slab test along the segment; out is the fraction of the segment at its entry, or at its exit
// when it starts inside. A zero-length segment hits nothing.
bool SegmentHitsOrientedBox(const Point3& start, const Point3& end, const OrientedBox& box, float* out);

struct CharacterCylinder {
  Point3 position{};
  Point3 previous{};
  float radius = 0.0f;
  float height = 0.0f;
};

// Pushes the character's position out of the box's footprint when its cylinder touches it,
// sampling the way from the previous position so that a fast character cannot pass through a
// thin box; true when it touched.
bool CylinderHitsVolume(CharacterCylinder& character, const OrientedBox& box);

}  // namespace game
