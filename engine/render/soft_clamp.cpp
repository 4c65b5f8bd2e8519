// Triangles whose texture is clamped instead of repeated: cut along the texture's edges, with
// the pieces beyond an edge drawn at that edge's coordinate, so that the border texels stretch
// outwards as the 3D device's clamp address mode draws them. The span loops stay as they are:
// every piece they receive lies within one repeat of the texture.
#include <utility>

#include "engine/render/qx_soft_raster.h"
#include "engine/render/soft_polygon.h"

namespace {

using qxsoft::ClipPolygon;

// The far edge's coordinate: within the last texel of any texture the spans address (at most
// 256 wide), yet below 1.0, which the perspective spans would wrap round to the first texel.
constexpr float kFarEdge = 1.0f - 1.0f / 1024.0f;
// The same edge for the affine spans, which take 255 for 1.0 without wrapping.
constexpr std::int32_t kFarEdgeAffine = 255;

struct Axis {
  float QxSoftVertex::*coordinate;
  std::int32_t QxSoftVertex::*affine;
};
constexpr Axis kU{&QxSoftVertex::u, &QxSoftVertex::iu};
constexpr Axis kV{&QxSoftVertex::v, &QxSoftVertex::iv};

// Cuts `in` where the axis's coordinate equals bound: `below` receives the part at or below it,
// `above` the part at or above it.
template <typename SplitFn>
void CutAt(const ClipPolygon& in, const Axis& axis, float bound, ClipPolygon& below, ClipPolygon& above,
           SplitFn split) {
  qxsoft::ClipToBoundary(in, above, bound, [&axis](const QxSoftVertex& v) { return v.*axis.coordinate; }, split);
  qxsoft::ClipToBoundary(in, below, -bound, [&axis](const QxSoftVertex& v) { return -(v.*axis.coordinate); }, split);
}

void Pin(ClipPolygon& piece, const Axis& axis, float coordinate, std::int32_t affine) {
  for (int i = 0; i < piece.count; ++i) {
    piece.vertex[i].*axis.coordinate = coordinate;
    piece.vertex[i].*axis.affine = affine;
  }
}

// The three bands of `in` along the axis: before the texture, on it and past it, the outer two
// pinned to the texture's edges.
template <typename SplitFn>
void Bands(const ClipPolygon& in, const Axis& axis, ClipPolygon (&bands)[3], SplitFn split) {
  ClipPolygon rest;
  CutAt(in, axis, 0.0f, bands[0], rest, split);
  CutAt(rest, axis, kFarEdge, bands[1], bands[2], split);
  Pin(bands[0], axis, 0.0f, 0);
  Pin(bands[2], axis, kFarEdge, kFarEdgeAffine);
}

// The texels a band shows along one axis of a texture `size` texels long: the first alone
// before it, the last alone past it, all of them on it.
std::pair<int, int> BandTexels(int band, int size) {
  if (band == 0) return {0, 1};
  if (band == 2) return {size - 1, size};
  return {0, size};
}

// Whether every texel that a piece beyond the texture can show is the colour key, so that
// nothing of the piece would be drawn: a blob whose border is transparent costs only its square.
bool ShowsOnlyTheKey(int columnBand, int rowBand) {
  const QxSoftTexture* texture = g_qxSoft.texture;
  if ((columnBand == 1 && rowBand == 1) || !texture || !texture->texels || texture->keyIndex < 0) return false;
  const auto [firstColumn, endColumn] = BandTexels(columnBand, texture->width);
  const auto [firstRow, endRow] = BandTexels(rowBand, texture->height);
  for (int row = firstRow; row < endRow; ++row)
    for (int column = firstColumn; column < endColumn; ++column)
      if (texture->texels[(row << texture->widthShift) + column] != texture->keyIndex) return false;
  return true;
}

// Cuts the triangle into at most nine pieces, one for each band of u by each band of v, and
// hands each piece that can show a texel to draw(p, q, r) as a fan.
template <typename SplitFn, typename DrawFn>
void DrawClamped(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c, SplitFn split, DrawFn draw) {
  ClipPolygon triangle;
  triangle.Add(a);
  triangle.Add(b);
  triangle.Add(c);
  ClipPolygon columns[3];
  Bands(triangle, kU, columns, split);
  for (int columnBand = 0; columnBand < 3; ++columnBand) {
    if (columns[columnBand].count < 3) continue;
    ClipPolygon pieces[3];
    Bands(columns[columnBand], kV, pieces, split);
    for (int rowBand = 0; rowBand < 3; ++rowBand) {
      const ClipPolygon& piece = pieces[rowBand];
      if (piece.count < 3 || ShowsOnlyTheKey(columnBand, rowBand)) continue;
      for (int i = 1; i + 1 < piece.count; ++i) draw(piece.vertex[0], piece.vertex[i], piece.vertex[i + 1]);
    }
  }
}

bool Beyond(const QxSoftVertex& v) { return v.u < 0.0f || v.u > 1.0f || v.v < 0.0f || v.v > 1.0f; }

}  // namespace

bool QxSoftBeyondTexture(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  return Beyond(a) || Beyond(b) || Beyond(c);
}

void QxSoftClampDrawTextured(const QxSoftPlane* clip, const QxSoftVertex& a, const QxSoftVertex& b,
                             const QxSoftVertex& c) {
  DrawClamped(a, b, c, qxsoft::Between<true>,
              [clip](const QxSoftVertex& p, const QxSoftVertex& q, const QxSoftVertex& r) {
                QxSoftClipDrawTextured(clip, p, q, r);
              });
}

void QxSoftClampDrawOnScreenTextured(const QxSoftRect& rect, const QxSoftVertex& a, const QxSoftVertex& b,
                                     const QxSoftVertex& c) {
  DrawClamped(a, b, c, qxsoft::BetweenOnScreen<true>,
              [&rect](const QxSoftVertex& p, const QxSoftVertex& q, const QxSoftVertex& r) {
                QxSoftClipDrawOnScreenTextured(rect, p, q, r);
              });
}
