// Clipping a triangle against the six planes of the view volume (Sutherland-Hodgman) and
// drawing the clipped polygon as a fan.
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

// Keeps the part of `in` inside the plane.
template <bool Textured>
void ClipToPlane(const QxSoftPlane& plane, const ClipPolygon& in, ClipPolygon& out) {
  out.count = 0;
  const float firstDistance = Distance(plane, in.vertex[0]);
  float distance = firstDistance;
  for (int i = 0; i < in.count; ++i) {
    const bool last = i + 1 == in.count;
    const QxSoftVertex& vertex = in.vertex[i];
    const QxSoftVertex& next = in.vertex[last ? 0 : i + 1];
    const float nextDistance = last ? firstDistance : Distance(plane, next);
    const bool inside = distance >= plane.d;
    if (inside) out.Add(vertex);
    if (inside != (nextDistance >= plane.d)) {
      out.Add(Between<Textured>(vertex, next, (plane.d - distance) / (nextDistance - distance)));
    }
    distance = nextDistance;
  }
}

template <bool Textured>
void ClipDraw(const QxSoftPlane* clip, const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  ClipPolygon buffers[2];
  ClipPolygon* in = &buffers[0];
  ClipPolygon* out = &buffers[1];
  in->Add(a);
  in->Add(b);
  in->Add(c);
  for (int plane = 0; plane < 6; ++plane) {
    ClipToPlane<Textured>(clip[plane], *in, *out);
    if (out->count < 3) return;
    std::swap(in, out);
  }
  const QxSoftTriangleFn draw = Textured ? QxSoftTexturedFamily() : QxSoftRampFamily();
  for (int i = 1; i + 1 < in->count; ++i) draw(in->vertex[0], in->vertex[i], in->vertex[i + 1]);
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
