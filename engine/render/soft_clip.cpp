// Clipping a triangle against the six planes of the view volume, or a screen-space triangle
// against the viewport's rectangle and the depth range (Sutherland-Hodgman), and drawing the
// clipped polygon as a fan.
#include <utility>

#include "engine/render/qx_soft_raster.h"
#include "engine/render/soft_fixed.h"
#include "engine/render/soft_polygon.h"

namespace {

using qxsoft::Between;
using qxsoft::BetweenOnScreen;
using qxsoft::ClipPolygon;
using qxsoft::ClipToBoundary;

float Distance(const QxSoftPlane& plane, const QxSoftVertex& v) {
  return plane.nx * v.x + plane.ny * v.y + plane.nz * v.z;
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
