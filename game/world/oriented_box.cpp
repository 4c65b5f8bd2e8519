/*
 * Builds oriented boxes from a node's world corners and tests rays, segments and an upright
 * character cylinder against them. The ray and segment tests share one slab routine, which clips
 * the parameter interval axis by axis; they differ only in how they read the ends of that
 * interval. The cylinder test works in box coordinates with corner 0 as the origin, so the
 * footprint is [0, 2 half0] by [0, 2 half1]. It then maps the pushed position back to world space.
 */
#include "game/world/oriented_box.h"

#include <algorithm>
#include <cmath>

namespace game {

OrientedBox OrientedBox::FromCorners(const Point3& centre, const float* corners) {
  OrientedBox box;
  box.centre = centre;
  const Point3 first{corners[0], corners[1], corners[2]};
  // Corners 1, 4 and 3 start at floats 3, 12 and 9. For example, an edge (4, 0, 0) from corner 0
  // gives axis (1, 0, 0) and half extent 2.
  const int otherCorner[3] = {1, 4, 3};
  for (int i = 0; i < 3; ++i) {
    const float* c = corners + otherCorner[i] * 3;
    const Point3 edge = Point3{c[0], c[1], c[2]} - first;
    const float length = Length3(edge);
    // A zero-length edge leaves that axis and its half extent at zero instead of dividing by zero.
    if (length > 0.0f) {
      box.axes[i] = edge * (1.0f / length);
      box.half[i] = length * 0.5f;
    }
  }
  return box;
}

void OrientedBox::Corners(std::vector<Point3>& out) const {
  const Point3 a1 = axes[0] * half[0], a2 = axes[1] * half[1], a3 = axes[2] * half[2];
  const Point3 c0 = centre - a1 - a2 - a3;
  const Point3 c1 = c0 + a1 * 2.0f;
  const Point3 c2 = c1 + a2 * 2.0f;
  const Point3 c3 = c2 - a1 * 2.0f;
  const Point3 bottom[4] = {c0, c1, c2, c3};
  for (const Point3& c : bottom) out.push_back(c);
  for (const Point3& c : bottom) out.push_back(c + a3 * 2.0f);
}

float PlaneRayParam(const Point3& origin, const Point3& direction, const Plane& plane) {
  // t solves normal . (origin + t direction) + d = 0. For example, normal (0, 0, 1), d -5, origin
  // at z 0 and direction (0, 0, 2) give t = 5 / 2 = 2.5.
  const float along = Dot3(plane.normal, direction);
  const float offset = Dot3(plane.normal, origin) + plane.d;
  if (along == 0.0f) return offset != 0.0f ? kFloatMax : 0.0f;
  return -offset / along;
}

namespace {

// The slab interval [tmin, tmax] of the ray origin + t direction in the box; false once it is
// empty or lies wholly behind the origin.
bool OrientedBoxSlabs(const Point3& origin, const Point3& direction, const OrientedBox& box, float* tmin,
                      float* tmax) {
  *tmin = -kFloatMax;
  *tmax = kFloatMax;
  const Point3 toCentre = box.centre - origin;
  for (int i = 0; i < 3; ++i) {
    const float e = Dot3(box.axes[i], direction);
    const float f = Dot3(box.axes[i], toCentre);
    // Square to this axis the ray keeps its distance along it: it runs inside the slab or never
    // meets the box.
    if (std::fabs(e) <= 0.0f) {
      if (std::fabs(f) > box.half[i]) return false;
      continue;
    }
    // These are the crossings of the slab's faces at f - half and f + half. For example, f 10,
    // half 2 and e 2 give 6 and 4.
    const float t1 = (f + box.half[i]) / e;
    const float t2 = (f - box.half[i]) / e;
    *tmin = std::max(*tmin, std::min(t1, t2));
    *tmax = std::min(*tmax, std::max(t1, t2));
    if (*tmax < *tmin || *tmax < 0.0f) return false;
  }
  return true;
}

}  // namespace

bool RayHitsOrientedBox(const Point3& origin, const Point3& direction, const OrientedBox& box, float* out) {
  float tmin = 0.0f, tmax = 0.0f;
  if (!OrientedBoxSlabs(origin, direction, box, &tmin, &tmax)) return false;
  *out = tmin > 0.0f ? tmin : tmax;
  return true;
}

bool SegmentHitsOrientedBox(const Point3& start, const Point3& end, const OrientedBox& box, float* out) {
  const float length = Length3(end - start);
  if (!(length > 0.0f)) return false;
  float tmin = 0.0f, tmax = 0.0f;
  if (!OrientedBoxSlabs(start, (end - start) * (1.0f / length), box, &tmin, &tmax)) return false;
  if (tmin > 0.0f && tmin < length) {
    *out = tmin / length;
    return true;
  }
  // A box met only at or past the end, or one holding the whole segment, leaves tmax at or beyond
  // length and gives false.
  if (tmax < length) {
    *out = tmax / length;
    return true;
  }
  return false;
}

namespace {

// The push along one side of the footprint [0, extent] that moves a touching coordinate just
// clear of it, and across the footprint back to the previous side when the previous position
// lay beyond its far side.
float FootprintPush(float now, float previous, float extent, float radius) {
  float push = 0.0f;
  if (now < 0.0f) push = -(now + radius);
  else if (now > extent) push = radius - (now - extent);
  // This handles a move from beyond the far side. For example, extent 50, radius 10 and now -3
  // give push -7 + 70 = 63, landing at 60, just past the far side.
  if (now < 0.0f && previous > extent) push += extent + 2.0f * radius;
  else if (now > 0.0f && previous < 0.0f) push -= extent + 2.0f * radius;
  return push;
}

float FootprintDistanceSquared(float u, float v, float width, float depth) {
  const float du = u < 0.0f ? -u : (u > width ? u - width : 0.0f);
  const float dv = v < 0.0f ? -v : (v > depth ? v - depth : 0.0f);
  return du * du + dv * dv;
}

}  // namespace

bool CylinderHitsVolume(CharacterCylinder& character, const OrientedBox& box) {
  std::vector<Point3> corners;
  box.Corners(corners);
  const float lower = std::min(corners[0][2], corners[4][2]);
  const float upper = std::max(corners[0][2], corners[4][2]);
  const float bottom = character.position[2];
  if (!(bottom + character.height > lower && bottom < upper)) return false;

  const Point3& origin = corners[0];
  const auto local = [&](const Point3& p) {
    const Point3 rel = p - origin;
    return Point3{Dot3(box.axes[0], rel), Dot3(box.axes[1], rel), Dot3(box.axes[2], rel)};
  };
  const Point3 now = local(character.position);
  const Point3 before = local(character.previous);
  const float radius = character.radius;
  const float width = 2.0f * box.half[0], depth = 2.0f * box.half[1];

  std::vector<Point3> samples;
  const float du = now[0] - before[0], dv = now[1] - before[1];
  const float distance = std::sqrt(du * du + dv * dv);
  // Radius 10 and a 20-unit move give samples at 7 and 14, then the current position.
  const float step = 0.7f * radius;
  if (distance > step && step > 0.0f) {
    const float su = du / distance * step, sv = dv / distance * step;
    Point3 sample{before[0], before[1], now[2]};
    for (float left = distance; left > step; left -= step) {
      sample[0] += su;
      sample[1] += sv;
      samples.push_back(sample);
    }
  }
  samples.push_back(now);

  for (Point3 sample : samples) {
    if (!(FootprintDistanceSquared(sample[0], sample[1], width, depth) < radius * radius)) continue;
    const float pushU = FootprintPush(sample[0], before[0], width, radius);
    const float pushV = FootprintPush(sample[1], before[1], depth, radius);
    // When both axes would push, only one moves: V when the move along V is the larger share of
    // its extent. For example, width 100, depth 10 and moves of 5 along each choose V, since 500 >
    // 50.
    if (pushU != 0.0f && pushV != 0.0f) {
      const bool alongV = std::fabs(sample[1] - before[1]) * width > std::fabs(sample[0] - before[0]) * depth;
      (alongV ? sample[1] : sample[0]) += alongV ? pushV : pushU;
    } else {
      sample[0] += pushU;
      sample[1] += pushV;
    }
    character.position = origin + box.axes[0] * sample[0] + box.axes[1] * sample[1] + box.axes[2] * sample[2];
    return true;
  }
  return false;
}

}  // namespace game
