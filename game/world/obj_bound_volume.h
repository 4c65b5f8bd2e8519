// The bounding volume of a scene object made of engine nodes: one oriented box per node and
// an upright cylinder around them all, to keep characters apart from the object and to test
// lines of sight.
#pragma once

#include <vector>

#include "engine/scene/qx_scene.h"
#include "game/world/oriented_box.h"

namespace game {

class ObjBoundVolume {
 public:
  ObjBoundVolume() = default;
  virtual ~ObjBoundVolume() = default;

  // The object's nodes, filled by the owner before Build.
  std::vector<QxNodeHandle> nodes;

  // One box per node from its world box, and the cylinder around all their corners.
  void Build();
  // Moves the cylinder by how far the first node moved since the last call.
  void FollowNode();
  // Builds the boxes again (after a change of pose); the cylinder stays.
  void RebuildPartBoxes();

  // Distance between the cylinders' bottom centres less both radii (at least 0); kFloatMax
  // when their bottoms differ by more than the larger height.
  float GapTo(const ObjBoundVolume& other) const;
  // The same gap to something of no size standing at `foot`: only this volume's height tells
  // another floor.
  float GapToPoint(const Point3& foot) const;
  float SphereGapTo(const ObjBoundVolume& other) const;
  // The fraction from start at which the segment, followed back from its end, first meets a
  // box.
  bool SegmentHitFraction(const Point3& start, const Point3& end, float* out) const;

  float CentreX() const { return centreX_; }
  float CentreY() const { return centreY_; }
  float BottomZ() const { return bottomZ_; }
  float Radius() const { return radius_; }
  float Height() const { return height_; }
  const std::vector<OrientedBox>& Boxes() const { return boxes_; }

 private:
  // From the cylinder's bottom centre to `foot`.
  float FootDistance(const Point3& foot) const;
  // The bottoms lie on floors apart: more than the larger of the two heights between them.
  bool OnAnotherFloor(float footZ, float height) const;

  Point3 lastPosition_{};
  float centreX_ = 0.0f, centreY_ = 0.0f, bottomZ_ = 0.0f;
  float radius_ = 0.0f, height_ = 0.0f;
  std::vector<OrientedBox> boxes_;
};

}  // namespace game
