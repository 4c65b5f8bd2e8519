// Convex polygons of software vertices and their cutting along a boundary, shared by the
// clipping to the view volume and the cutting of a clamped texture's triangles. Internal to
// engine/render.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/render/qx_soft_raster.h"
#include "engine/render/soft_fixed.h"

namespace qxsoft {

// A triangle cut by all six planes of the view volume has at most 3 + 6 vertices, and one cut
// along the four edges of a texture at most 3 + 4.
constexpr int kPolygonCapacity = 9;

struct ClipPolygon {
  int count = 0;
  QxSoftVertex vertex[kPolygonCapacity];

  // Appends a vertex; one beyond the capacity (only float rounding could make one) is dropped.
  void Add(const QxSoftVertex& v) {
    if (count < kPolygonCapacity) vertex[count++] = v;
  }
};

// The camera-space point at t from p towards q, projected (the point must lie in front of the
// eye for its screen point to mean anything). The ramp variant interpolates position and shade
// only.
template <bool Textured>
QxSoftVertex Between(const QxSoftVertex& p, const QxSoftVertex& q, float t) {
  const auto lerp = [t](float from, float to) { return from + t * (to - from); };
  const auto step = [t](std::int32_t from, std::int32_t to) { return from + Trunc(t * static_cast<float>(to - from)); };
  QxSoftVertex r = p;
  r.x = lerp(p.x, q.x);
  r.y = lerp(p.y, q.y);
  r.z = lerp(p.z, q.z);
  if constexpr (Textured) {
    r.u = lerp(p.u, q.u);
    r.v = lerp(p.v, q.v);
    r.iu = step(p.iu, q.iu);
    r.iv = step(p.iv, q.iv);
  }
  r.shade = step(p.shade, q.shade);
  QxSoftProject(r);
  return r;
}

// The point at t from p towards q of a screen-space edge: screen point and depth rounded to the
// nearest (so that a point on a boundary stays on it), the rest as Between does.
template <bool Textured>
QxSoftVertex BetweenOnScreen(const QxSoftVertex& p, const QxSoftVertex& q, float t) {
  // In double: the ends of a screen-space edge may lie anywhere in the 32-bit range.
  const auto difference = [t](std::int32_t from, std::int32_t to) {
    return static_cast<double>(t) * (static_cast<double>(to) - static_cast<double>(from));
  };
  const auto nearest = [&difference](std::int32_t from, std::int32_t to) {
    return static_cast<std::int32_t>(from + std::llround(difference(from, to)));
  };
  const auto step = [&difference](std::int32_t from, std::int32_t to) {
    return static_cast<std::int32_t>(from + static_cast<std::int64_t>(difference(from, to)));
  };
  QxSoftVertex r = p;
  r.sx = nearest(p.sx, q.sx);
  r.sy = nearest(p.sy, q.sy);
  r.depth = nearest(p.depth, q.depth);
  if constexpr (Textured) {
    r.u = p.u + t * (q.u - p.u);
    r.v = p.v + t * (q.v - p.v);
    r.iu = step(p.iu, q.iu);
    r.iv = step(p.iv, q.iv);
  }
  r.shade = step(p.shade, q.shade);
  return r;
}

// Keeps the part of `in` where distance(vertex) >= limit; split(p, q, t) makes the vertex at t
// from p towards q.
template <typename DistanceFn, typename SplitFn>
void ClipToBoundary(const ClipPolygon& in, ClipPolygon& out, float limit, DistanceFn distanceOf, SplitFn split) {
  out.count = 0;
  if (in.count == 0) return;
  const float firstDistance = distanceOf(in.vertex[0]);
  float distance = firstDistance;
  for (int i = 0; i < in.count; ++i) {
    const bool last = i + 1 == in.count;
    const QxSoftVertex& vertex = in.vertex[i];
    const QxSoftVertex& next = in.vertex[last ? 0 : i + 1];
    const float nextDistance = last ? firstDistance : distanceOf(next);
    const bool inside = distance >= limit;
    if (inside) out.Add(vertex);
    if (inside != (nextDistance >= limit)) out.Add(split(vertex, next, (limit - distance) / (nextDistance - distance)));
    distance = nextDistance;
  }
}

}  // namespace qxsoft
