// Clipping a triangle against the six planes of the view volume, or a screen-space triangle
// against the viewport's rectangle and the depth range (Sutherland-Hodgman), and drawing the
// clipped polygon as a fan.
#include <cmath>
#include <utility>

#include "engine/render/qx_soft_raster.h"
#include "engine/render/soft_fixed.h"

namespace {

// A triangle cut by all six planes has at most 3 + 6 vertices.
constexpr int kPolygonCapacity = 9;

struct ClipPolygon {
  int count = 0;
  QxSoftVertex vertex[kPolygonCapacity];

  // Appends a vertex; one beyond the capacity (only float rounding could make one) is dropped.
  void Add(const QxSoftVertex& v) {
    if (count < kPolygonCapacity) vertex[count++] = v;
  }
};

// The point at t from p towards q. The ramp variant interpolates position and shade only.
template <bool Textured>
QxSoftVertex Between(const QxSoftVertex& p, const QxSoftVertex& q, float t) {
  const auto lerp = [t](float from, float to) { return from + t * (to - from); };
  const auto step = [t](std::int32_t from, std::int32_t to) {
    return from + qxsoft::Trunc(t * static_cast<float>(to - from));
  };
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

float Distance(const QxSoftPlane& plane, const QxSoftVertex& v) {
  return plane.nx * v.x + plane.ny * v.y + plane.nz * v.z;
}

// Keeps the part of `in` where distance(vertex) >= limit; split(p, q, t) makes the vertex at t
// from p towards q.
template <typename DistanceFn, typename SplitFn>
void ClipToBoundary(const ClipPolygon& in, ClipPolygon& out, float limit, DistanceFn distanceOf, SplitFn split) {
  out.count = 0;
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

// Cuts the triangle by `count` boundaries in turn, clipBy(i, in, out) keeping in out the part of
// in inside boundary i, and draws what is left as a fan.
template <bool Textured, typename ClipByFn>
void ClipTriangleAndDraw(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c, int count,
                         ClipByFn clipBy) {
  ClipPolygon buffers[2];
  ClipPolygon* in = &buffers[0];
  ClipPolygon* out = &buffers[1];
  in->Add(a);
  in->Add(b);
  in->Add(c);
  for (int boundary = 0; boundary < count; ++boundary) {
    clipBy(boundary, *in, *out);
    if (out->count < 3) return;
    std::swap(in, out);
  }
  const QxSoftTriangleFn draw = Textured ? QxSoftTexturedFamily() : QxSoftRampFamily();
  for (int i = 1; i + 1 < in->count; ++i) draw(in->vertex[0], in->vertex[i], in->vertex[i + 1]);
}

template <bool Textured>
void ClipDraw(const QxSoftPlane* clip, const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  ClipTriangleAndDraw<Textured>(a, b, c, 6, [clip](int plane, const ClipPolygon& in, ClipPolygon& out) {
    const QxSoftPlane& p = clip[plane];
    ClipToBoundary(in, out, p.d, [&p](const QxSoftVertex& v) { return Distance(p, v); }, Between<Textured>);
  });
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

// Screen-space vertices carry no camera-space position, so they are clipped where they lie: to
// left <= sx <= right, top <= sy <= bottom and 0 <= depth <= 65535. Screen-space attributes
// are affine, so cutting the edges in screen space draws the same pixels.
template <bool Textured>
void ClipDrawOnScreen(const QxSoftRect& rect, const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  struct ScreenBoundary {
    std::int32_t QxSoftVertex::*field;
    float sign;  // +1 keeps values at or above the bound, -1 at or below it
    float bound;
  };
  const ScreenBoundary boundaries[6] = {
      {&QxSoftVertex::sx, 1.0f, static_cast<float>(rect.left)},
      {&QxSoftVertex::sx, -1.0f, static_cast<float>(rect.right)},
      {&QxSoftVertex::sy, 1.0f, static_cast<float>(rect.top)},
      {&QxSoftVertex::sy, -1.0f, static_cast<float>(rect.bottom)},
      {&QxSoftVertex::depth, 1.0f, 0.0f},
      {&QxSoftVertex::depth, -1.0f, 65535.0f},
  };
  ClipTriangleAndDraw<Textured>(a, b, c, 6, [&boundaries](int index, const ClipPolygon& in, ClipPolygon& out) {
    const ScreenBoundary& boundary = boundaries[index];
    const auto distanceOf = [&boundary](const QxSoftVertex& v) {
      return boundary.sign * static_cast<float>(v.*boundary.field);
    };
    ClipToBoundary(in, out, boundary.sign * boundary.bound, distanceOf, BetweenOnScreen<Textured>);
  });
}

}  // namespace

void QxSoftProject(QxSoftVertex& v) {
  const QxSoftDrawState& s = g_qxSoft;
  const float* p = s.projection;
  const float w = p[11] * v.z + p[15];
  v.sx = qxsoft::Trunc(s.xo + (p[0] * v.x + p[8] * v.z + p[12]) * s.xs / w);
  v.sy = qxsoft::Trunc(s.yo - (p[5] * v.y + p[9] * v.z + p[13]) * s.ys / w);
  v.depth = qxsoft::Trunc((p[10] * v.z + p[14]) / w * 65535.0f);
}

void QxSoftClipDrawTextured(const QxSoftPlane* clip, const QxSoftVertex& a, const QxSoftVertex& b,
                            const QxSoftVertex& c) {
  ClipDraw<true>(clip, a, b, c);
}

void QxSoftClipDrawRamp(const QxSoftPlane* clip, const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  ClipDraw<false>(clip, a, b, c);
}

void QxSoftClipDrawOnScreenTextured(const QxSoftRect& rect, const QxSoftVertex& a, const QxSoftVertex& b,
                                    const QxSoftVertex& c) {
  ClipDrawOnScreen<true>(rect, a, b, c);
}

void QxSoftClipDrawOnScreenRamp(const QxSoftRect& rect, const QxSoftVertex& a, const QxSoftVertex& b,
                                const QxSoftVertex& c) {
  ClipDrawOnScreen<false>(rect, a, b, c);
}
