// Triangles whose texture is clamped instead of repeated, drawn through the clipping routines
// piece by piece after the cut at the texture's edges (soft_clamp_cut.h).
#include <utility>

#include "engine/render/qx_soft_raster.h"
#include "engine/render/soft_clamp_cut.h"

namespace {

// The texels a band shows along one axis of a texture `size` texels long: the first alone
// before it, the last alone past it, all of them on it.
std::pair<int, int> BandTexels(int band, int size) {
  if (band == 0) return {0, 1};
  if (band == 2) return {size - 1, size};
  return {0, size};
}

bool Beyond(const QxSoftVertex& v) { return v.u < 0.0f || v.u > 1.0f || v.v < 0.0f || v.v > 1.0f; }

}  // namespace

bool qxsoft::ClampPieceShowsOnlyTheKey(int columnBand, int rowBand) {
  const QxSoftTexture* texture = g_qxSoft.texture;
  if ((columnBand == 1 && rowBand == 1) || !texture || !texture->texels || texture->keyIndex < 0) return false;
  const auto [firstColumn, endColumn] = BandTexels(columnBand, texture->width);
  const auto [firstRow, endRow] = BandTexels(rowBand, texture->height);
  for (int row = firstRow; row < endRow; ++row)
    for (int column = firstColumn; column < endColumn; ++column)
      if (texture->texels[(row << texture->widthShift) + column] != texture->keyIndex) return false;
  return true;
}

bool QxSoftBeyondTexture(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  return Beyond(a) || Beyond(b) || Beyond(c);
}

void QxSoftClampDrawTextured(const QxSoftPlane* clip, const QxSoftVertex& a, const QxSoftVertex& b,
                             const QxSoftVertex& c) {
  qxsoft::CutClamped(a, b, c, qxsoft::Between<true>,
                     [clip](const QxSoftVertex& p, const QxSoftVertex& q, const QxSoftVertex& r) {
                       QxSoftClipDrawTextured(clip, p, q, r);
                     });
}

void QxSoftClampDrawOnScreenTextured(const QxSoftRect& rect, const QxSoftVertex& a, const QxSoftVertex& b,
                                     const QxSoftVertex& c) {
  qxsoft::CutClamped(a, b, c, qxsoft::BetweenOnScreen<true>,
                     [&rect](const QxSoftVertex& p, const QxSoftVertex& q, const QxSoftVertex& r) {
                       QxSoftClipDrawOnScreenTextured(rect, p, q, r);
                     });
}
