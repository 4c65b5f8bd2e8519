/*
 * Computes bounding data for an object made of several engine nodes: one oriented box per node
 * from its world box, and an upright cylinder (centre x, y, bottom z, radius and height) around
 * all the boxes' corners. Build must run after nodes is filled. FollowNode then shifts the
 * cylinder by how far the first node has moved since Build or the last call, while
 * RebuildPartBoxes refreshes only the boxes. The gap queries compare cylinders, and
 * SegmentHitFraction tests a segment against the boxes.
 */
#include "game/world/obj_bound_volume.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

Point3 ObjBoundWorldPosition(QxNodeHandle node) {
  Point3 position{};
  QxNodeGetWorldFrame(node, position.data(), nullptr, nullptr);
  return position;
}

// corners receives 8 corners of 3 floats each, which Build reads back.
OrientedBox ObjBoundNodeBox(QxNodeHandle node, float* corners) {
  Point3 centre{};
  QxNodeGetWorldBox(node, centre.data(), corners, nullptr);
  return OrientedBox::FromCorners(centre, corners);
}

}  // namespace

void ObjBoundVolume::Build() {
  if (nodes.empty()) return;
  // The bounds start inverted, so the first corner sets them.
  Point3 low{kFloatMax, kFloatMax, kFloatMax}, high{-kFloatMax, -kFloatMax, -kFloatMax};
  for (QxNodeHandle node : nodes) {
    float corners[24] = {};
    boxes_.push_back(ObjBoundNodeBox(node, corners));
    for (int c = 0; c < 8; ++c) {
      for (int i = 0; i < 3; ++i) {
        low[i] = std::min(low[i], corners[c * 3 + i]);
        high[i] = std::max(high[i], corners[c * 3 + i]);
      }
    }
  }
  centreX_ = (low[0] + high[0]) * 0.5f;
  centreY_ = (low[1] + high[1]) * 0.5f;
  bottomZ_ = low[2];
  height_ = high[2] - low[2];
  // The radius is half the larger horizontal extent: extents of 4 by 10 give a radius of 5.
  radius_ = std::max(high[0] - low[0], high[1] - low[1]) * 0.5f;
  // This is the baseline that FollowNode measures movement from.
  lastPosition_ = ObjBoundWorldPosition(nodes.front());
}

void ObjBoundVolume::FollowNode() {
  if (nodes.empty()) return;
  const Point3 now = ObjBoundWorldPosition(nodes.front());
  // Only translation is followed; turning the node does not change the cylinder.
  const Point3 moved = now - lastPosition_;
  centreX_ += moved[0];
  centreY_ += moved[1];
  bottomZ_ += moved[2];
  lastPosition_ = now;
}

void ObjBoundVolume::RebuildPartBoxes() {
  boxes_.clear();
  for (QxNodeHandle node : nodes) {
    float corners[24] = {};
    boxes_.push_back(ObjBoundNodeBox(node, corners));
  }
}

float ObjBoundVolume::FootDistance(const Point3& foot) const {
  return Length3(Point3{centreX_, centreY_, bottomZ_} - foot);
}

bool ObjBoundVolume::OnAnotherFloor(float footZ, float height) const {
  // For example, bottoms at 0 and 5 with heights 3 and 4: 5 > 4, so they count as different
  // floors.
  return std::fabs(bottomZ_ - footZ) > std::max(height_, height);
}

float ObjBoundVolume::GapTo(const ObjBoundVolume& other) const {
  if (OnAnotherFloor(other.bottomZ_, other.height_)) return kFloatMax;
  return SphereGapTo(other);
}

float ObjBoundVolume::GapToPoint(const Point3& foot) const {
  if (OnAnotherFloor(foot[2], 0.0f)) return kFloatMax;
  // The distance runs from the bottom centre in all three axes, including height.
  return std::max(0.0f, FootDistance(foot) - radius_);
}

float ObjBoundVolume::SphereGapTo(const ObjBoundVolume& other) const {
  // The bottom centres' distance includes their height difference.
  return std::max(0.0f, FootDistance({other.centreX_, other.centreY_, other.bottomZ_}) - radius_ - other.radius_);
}

bool ObjBoundVolume::SegmentHitFraction(const Point3& start, const Point3& end, float* out) const {
  if (boxes_.empty()) return false;
  float nearest = 1.0f;
  for (const OrientedBox& box : boxes_) {
    float fraction = 0.0f;
    // The test runs from end to start, so each fraction counts from the end; 1 - nearest turns it
    // into a fraction from start, so 0.25 from the end becomes 0.75 from the start.
    if (SegmentHitsOrientedBox(end, start, box, &fraction)) nearest = std::min(nearest, fraction);
  }
  // No hit, or a hit only at fraction 1, reports false and leaves *out untouched.
  if (nearest == 1.0f) return false;
  *out = 1.0f - nearest;
  return true;
}

}  // namespace game
