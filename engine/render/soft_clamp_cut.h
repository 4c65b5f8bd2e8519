// The cut of a triangle whose texture is clamped instead of repeated: along the texture's edges,
// the pieces beyond an edge given that edge's coordinate, so that the border texels stretch
// outwards as the 3D device's clamp address mode draws them, and every piece the span loops
// receive lies within one repeat of the texture. Internal to engine/render.
//
// Neighbouring triangles share their edges' corners, and each cuts a shared edge where the other
// does: an edge is cut only where its coordinate passes a texture edge strictly (so both
// triangles reach past the texture and both are cut), and its cut point is worked out from its
// corner of the lower coordinate, whichever way round a triangle runs. No crack opens between
// the pieces, nor between them and a neighbour's, and no piece overlaps another.
#pragma once

#include <cstdint>

#include "engine/render/qx_soft_raster.h"
#include "engine/render/soft_polygon.h"

namespace qxsoft {

// The far edge's coordinate given to what lies on and past the texture: within the last texel
// of any texture the spans address (at most 256 wide), yet below 1.0, which the perspective
// spans would wrap round to the first texel. The affine spans take 255 for 1.0 without wrapping.
inline constexpr float kClampFarEdge = 1.0f - 1.0f / 1024.0f;
inline constexpr std::int32_t kClampFarEdgeAffine = 255;

struct ClampAxis {
  float QxSoftVertex::*coordinate;
  std::int32_t QxSoftVertex::*affine;
};
inline constexpr ClampAxis kClampU{&QxSoftVertex::u, &QxSoftVertex::iu};
inline constexpr ClampAxis kClampV{&QxSoftVertex::v, &QxSoftVertex::iv};

// Splits `in` where the axis's coordinate equals bound: `below` receives the part below it,
// `above` the part above it. A corner on the bound belongs to both; a part with no corner
// strictly on its side is empty, but for a polygon lying wholly on the bound, which is `above`.
// split(p, q, t) makes the point at t from p towards q.
template <typename SplitFn>
void SplitAtBound(const ClipPolygon& in, const ClampAxis& axis, float bound, ClipPolygon& below, ClipPolygon& above,
                  SplitFn split) {
  below.count = above.count = 0;
  bool anyBelow = false, anyAbove = false;
  for (int i = 0; i < in.count; ++i) {
    const QxSoftVertex& corner = in.vertex[i];
    const QxSoftVertex& next = in.vertex[i + 1 == in.count ? 0 : i + 1];
    const float at = corner.*axis.coordinate, nextAt = next.*axis.coordinate;
    anyBelow = anyBelow || at < bound;
    anyAbove = anyAbove || at > bound;
    if (at <= bound) below.Add(corner);
    if (at >= bound) above.Add(corner);
    if ((at < bound && nextAt > bound) || (at > bound && nextAt < bound)) {
      const QxSoftVertex& low = at < nextAt ? corner : next;
      const QxSoftVertex& high = at < nextAt ? next : corner;
      const float lowAt = low.*axis.coordinate;
      QxSoftVertex cut = split(low, high, (bound - lowAt) / (high.*axis.coordinate - lowAt));
      cut.*axis.coordinate = bound;
      cut.*axis.affine = Trunc(bound * static_cast<float>(kClampFarEdgeAffine));
      below.Add(cut);
      above.Add(cut);
    }
  }
  if (!anyBelow) below.count = 0;
  if (anyBelow && !anyAbove) above.count = 0;
}

// Gives every corner of the piece the coordinate (and its affine form) along the axis.
inline void PinToEdge(ClipPolygon& piece, const ClampAxis& axis, float coordinate, std::int32_t affine) {
  for (int i = 0; i < piece.count; ++i) {
    piece.vertex[i].*axis.coordinate = coordinate;
    piece.vertex[i].*axis.affine = affine;
  }
}

// The three bands of `in` along the axis: before the texture, on it and past it, the outer two
// pinned to the texture's edges; on it the far edge's coordinate is kept below 1.0.
template <typename SplitFn>
void ClampBands(const ClipPolygon& in, const ClampAxis& axis, ClipPolygon (&bands)[3], SplitFn split) {
  ClipPolygon rest;
  SplitAtBound(in, axis, 0.0f, bands[0], rest, split);
  SplitAtBound(rest, axis, 1.0f, bands[1], bands[2], split);
  PinToEdge(bands[0], axis, 0.0f, 0);
  PinToEdge(bands[2], axis, kClampFarEdge, kClampFarEdgeAffine);
  for (int i = 0; i < bands[1].count; ++i) {
    float& coordinate = bands[1].vertex[i].*axis.coordinate;
    if (coordinate > kClampFarEdge) coordinate = kClampFarEdge;
  }
}

// Whether every texel that a piece in the given bands (0 before, 1 on, 2 past the texture, by
// column and by row) can show is the colour key, so that nothing of it would be drawn: a blob
// whose border is transparent costs only its square.
bool ClampPieceShowsOnlyTheKey(int columnBand, int rowBand);

// Twice the signed area of the screen triangle p, q, r.
inline std::int64_t ScreenTurn(const QxSoftVertex& p, const QxSoftVertex& q, const QxSoftVertex& r) {
  return (static_cast<std::int64_t>(q.sx) - p.sx) * (static_cast<std::int64_t>(r.sy) - p.sy) -
         (static_cast<std::int64_t>(q.sy) - p.sy) * (static_cast<std::int64_t>(r.sx) - p.sx);
}

// The corner from which the piece's fan covers it once: its cut points lie on screen pixels, so
// a piece is only nearly convex, and from a corner that does not see all of it a fan triangle
// would turn the other way and cover what its neighbours cover. 0 when no corner sees all.
inline int FanCorner(const ClipPolygon& piece) {
  std::int64_t area = 0;
  for (int i = 1; i + 1 < piece.count; ++i) area += ScreenTurn(piece.vertex[0], piece.vertex[i], piece.vertex[i + 1]);
  for (int apex = 0; apex < piece.count; ++apex) {
    bool seesAll = true;
    for (int i = 1; seesAll && i + 1 < piece.count; ++i) {
      const std::int64_t turn = ScreenTurn(piece.vertex[apex], piece.vertex[(apex + i) % piece.count],
                                           piece.vertex[(apex + i + 1) % piece.count]);
      seesAll = area >= 0 ? turn >= 0 : turn <= 0;
    }
    if (seesAll) return apex;
  }
  return 0;
}

// Cuts the triangle into at most nine pieces, one for each band of u by each band of v, and
// hands each piece that can show a texel to draw(p, q, r) as a fan.
template <typename SplitFn, typename DrawFn>
void CutClamped(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c, SplitFn split, DrawFn draw) {
  ClipPolygon triangle;
  triangle.Add(a);
  triangle.Add(b);
  triangle.Add(c);
  ClipPolygon columns[3];
  ClampBands(triangle, kClampU, columns, split);
  for (int columnBand = 0; columnBand < 3; ++columnBand) {
    if (columns[columnBand].count < 3) continue;
    ClipPolygon pieces[3];
    ClampBands(columns[columnBand], kClampV, pieces, split);
    for (int rowBand = 0; rowBand < 3; ++rowBand) {
      const ClipPolygon& piece = pieces[rowBand];
      if (piece.count < 3 || ClampPieceShowsOnlyTheKey(columnBand, rowBand)) continue;
      const int apex = FanCorner(piece);
      for (int i = 1; i + 1 < piece.count; ++i)
        draw(piece.vertex[apex], piece.vertex[(apex + i) % piece.count], piece.vertex[(apex + i + 1) % piece.count]);
    }
  }
}

}  // namespace qxsoft
