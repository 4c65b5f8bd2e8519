// The sixteen span families: one template over texturing, colour key, stipple and depth test,
// instantiated once per family. What stays the same over a triangle is prepared once for it;
// each row is drawn by one function of its own for each instruction set (soft_row_dispatch.h).
#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "engine/render/qx_soft_raster.h"
#include "engine/render/soft_fixed.h"
#include "engine/render/soft_row_dispatch.h"
#include "engine/render/soft_span.h"
#include "engine/render/soft_span_blocks.h"
#include "engine/render/soft_triangle.h"

namespace qxsoft {
namespace {

constexpr std::int32_t kRunLength = 32;  // perspective spans are exact every 32 pixels

// The pixels of [from, to) in row `row` that a family draws: from max(from, columns.first) on,
// and with stipple only those whose x + row is odd. Returns their count and the first x.
template <bool Stipple>
std::int32_t DrawnPixels(std::int32_t row, std::int32_t from, std::int32_t to, const Columns& columns,
                         std::int32_t& first) {
  first = std::max(from, columns.first);
  if constexpr (Stipple) {
    if (((first + row) & 1) == 0) ++first;
    return first < to ? (to - first + 1) / 2 : 0;
  } else {
    return std::max(to - first, 0);
  }
}

bool TargetReady(bool depth) { return g_qxSoft.target && (!depth || g_qxSoft.depth); }

bool TextureReady(const QxSoftTexture* texture) { return texture && texture->texels && texture->shadeTable; }

TexelSource SourceOf(const QxSoftTexture& texture) {
  return TexelSource{texture.texels,
                     texture.shadeTable,
                     texture.shadeByLevel,
                     static_cast<std::uint32_t>(texture.uShift),
                     static_cast<std::uint32_t>(texture.vShift),
                     static_cast<std::uint32_t>(texture.widthShift),
                     static_cast<std::uint32_t>(texture.keyIndex),
                     texture.keyLevelsFor == texture.keyIndex ? texture.keyLevels : 0u};
}

// What every span of one triangle shares: the steps per drawn pixel (per screen pixel times
// the stride) and their block lanes.
template <int Stride>
struct SpanSteps {
  std::uint32_t z, shade;
  LaneSteps zLanes;
  explicit SpanSteps(const std::uint32_t* gradient)
      : z(gradient[kDepth] * Stride), shade(gradient[kShade] * Stride), zLanes(z) {}
};

// The row of the target and of the depth buffer that a span draws into.
struct RowTarget {
  std::uint16_t* line;      // the row's pixel 0
  std::uint16_t* depthRow;  // the row's first depth entry (pixel originX)
  std::int32_t originX, areaEnd;

  RowTarget(std::int32_t row, std::int32_t areaEnd)
      : line(reinterpret_cast<std::uint16_t*>(g_qxSoft.target + static_cast<std::int64_t>(row) * g_qxSoft.pitch)),
        depthRow(g_qxSoft.depth
                     ? g_qxSoft.depth + static_cast<std::int64_t>(row - g_qxSoft.originY) * g_qxSoft.depthWidth
                     : nullptr),
        originX(g_qxSoft.originX),
        areaEnd(areaEnd) {}

  // The run of `count` drawn pixels from x on, with its depth and shade there and their steps.
  template <int Stride>
  PixelRun Run(std::int32_t x, std::int32_t count, std::uint32_t z, std::uint32_t shade,
               const SpanSteps<Stride>& steps) const {
    return PixelRun{line + x,   depthRow ? depthRow + (x - originX) : nullptr, count, areaEnd - x, z, steps.z, shade,
                    steps.shade};
  }
};

// Calls draw(key test) with the blocks' key test for a family and a span, as a compile-time
// constant: shades where the span allows it (byShade), else texels.
template <bool Key, class Draw>
void WithKeyTest(bool byShade, Draw&& draw) {
  if constexpr (!Key) {
    draw(std::integral_constant<KeyTest, KeyTest::None>{});
  } else if (byShade) {
    draw(std::integral_constant<KeyTest, KeyTest::Shade>{});
  } else {
    draw(std::integral_constant<KeyTest, KeyTest::Texel>{});
  }
}

// Draws a textured run: whole blocks where they fit, the rest pixel by pixel; when the span's
// shade leaves 0..255, pixel by pixel with the level clamped; without the shades by level, pixel
// by pixel.
template <KeyTest Key, bool Depth, int Stride>
void DrawTexturedRun(PixelRun run, bool shadeInRange, std::uint32_t t, std::uint32_t tStep,
                     const LaneSteps& positionLanes, const LaneSteps& zLanes, const TextureLanes& lanes,
                     const TexelSource& tex) {
  constexpr bool kKeyed = Key != KeyTest::None;
  if (!shadeInRange) {
    TexturedPixels<kKeyed, Depth, Stride, true>(run, t, tStep, tex);
    return;
  }
  if (tex.shadeByLevel) TexturedBlocks<Key, Depth, Stride>(run, t, tStep, positionLanes, zLanes, lanes, tex);
  TexturedPixels<kKeyed, Depth, Stride, false>(run, t, tStep, tex);
}

// One triangle of an affine family.
template <bool Key, bool Stipple, bool Depth>
struct AffineTriangle {
  static constexpr int kStride = Stipple ? 2 : 1;
  const TexelSource& tex;
  const TextureLanes& lanes;
  const std::uint32_t* gradient;
  SpanSteps<kStride> steps;
  std::uint32_t tStep;  // per screen pixel
  LaneSteps positionLanes;

  AffineTriangle(const TexelSource& tex, const TextureLanes& lanes, const std::uint32_t* gradient)
      : tex(tex),
        lanes(lanes),
        gradient(gradient),
        steps(gradient),
        tStep((gradient[kV] << 16) | (gradient[kU] & 0xFFFF)),
        positionLanes(tStep * kStride) {}

  void Draw(std::int32_t row, std::int32_t xl, std::int32_t xr, const Columns& columns,
            const std::uint32_t* values) const {
    std::int32_t first = 0;
    const std::int32_t count = DrawnPixels<Stipple>(row, xl, xr, columns, first);
    if (count <= 0) return;
    const auto skip = static_cast<std::uint32_t>(first - xl);
    const std::uint32_t t = ((values[kV] << 16) | (values[kU] & 0xFFFF)) + tStep * skip;
    const PixelRun run = RowTarget(row, columns.end)
                             .Run(first, count, values[kDepth] + gradient[kDepth] * skip,
                                  values[kShade] + gradient[kShade] * skip, steps);
    const bool shadeInRange = ShadeInRange(run.s, run.sStep, run.count);
    WithKeyTest<Key>(shadeInRange && KeyShadeUnique(tex.keyLevels, run.s, run.sStep, run.count), [&](auto key) {
      DrawTexturedRun<key, Depth, kStride>(run, shadeInRange, t, tStep * kStride, positionLanes, steps.zLanes, lanes,
                                           tex);
    });
  }
};

template <bool Key, bool Stipple, bool Depth>
void Affine(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  if (!TargetReady(Depth) || !TextureReady(g_qxSoft.texture)) return;
  const TexelSource tex = SourceOf(*g_qxSoft.texture);
  const TextureLanes lanes(tex);
  DrawTriangle<Texturing::Affine, Depth>(a, b, c, [&](const std::uint32_t* gradient) {
    return RowsFor(AffineTriangle<Key, Stipple, Depth>(tex, lanes, gradient));
  });
}

// u x 256 and v x 256 from the perspective values of a point: (-u/z) x 256 / (-1/z) and
// (-v/z) x 256 / (-1/z).
void Unproject(std::uint32_t overU, std::uint32_t overV, std::uint32_t inverse, std::int32_t& u, std::int32_t& v) {
  DivBothOrZero(static_cast<std::int64_t>(static_cast<std::int32_t>(overU)) * 256,
                static_cast<std::int64_t>(static_cast<std::int32_t>(overV)) * 256, static_cast<std::int32_t>(inverse),
                u, v);
}

// The per-pixel step of a run of `length` pixels from (u0, v0) to (u1, v1) (each x 256).
std::uint32_t RunStep(std::int32_t u0, std::int32_t v0, std::int32_t u1, std::int32_t v1, std::int32_t length) {
  const std::int64_t du = (static_cast<std::int64_t>(u1) - u0) * 256;
  const std::int64_t dv = (static_cast<std::int64_t>(v1) - v0) * 256;
  if (length == kRunLength) {
    return (static_cast<std::uint32_t>(Wrap32(dv >> 5)) << 16) + static_cast<std::uint32_t>(Wrap32(du >> 5));
  }
  return (static_cast<std::uint32_t>(Wrap32(dv / length)) << 16) + static_cast<std::uint32_t>(Wrap32(du / length));
}

// The packed texture position (see TexturedPixels) of (u, v) x 256.
std::uint32_t Packed(std::int32_t u, std::int32_t v) {
  return (static_cast<std::uint32_t>(v) << 24) + (static_cast<std::uint32_t>(u) << 8);
}

// One triangle of a perspective family: each span in runs of 32 pixels, exact at their ends.
template <bool Key, bool Stipple>
struct PerspectiveTriangle {
  static constexpr int kStride = Stipple ? 2 : 1;
  const TexelSource& tex;
  const TextureLanes& lanes;
  const std::uint32_t* gradient;
  SpanSteps<kStride> steps;

  PerspectiveTriangle(const TexelSource& tex, const TextureLanes& lanes, const std::uint32_t* gradient)
      : tex(tex), lanes(lanes), gradient(gradient), steps(gradient) {}

  void Draw(std::int32_t row, std::int32_t xl, std::int32_t xr, const Columns& columns,
            const std::uint32_t* values) const {
    std::int32_t spanFirst = 0;
    const std::int32_t spanCount = DrawnPixels<Stipple>(row, xl, xr, columns, spanFirst);
    if (spanCount <= 0) return;
    const std::uint32_t firstShade = values[kShade] + gradient[kShade] * static_cast<std::uint32_t>(spanFirst - xl);
    const bool shadeInRange = ShadeInRange(firstShade, steps.shade, spanCount);
    WithKeyTest<Key>(shadeInRange && KeyShadeUnique(tex.keyLevels, firstShade, steps.shade, spanCount), [&](auto key) {
      DrawSpan<key>(row, xl, xr, columns, values, spanFirst, spanCount, shadeInRange);
    });
  }

  // Draws the span from spanFirst on, its blocks finding keyed texels by K.
  template <KeyTest K>
  void DrawSpan(std::int32_t row, std::int32_t xl, std::int32_t xr, const Columns& columns,
                const std::uint32_t* values, std::int32_t spanFirst, std::int32_t spanCount, bool shadeInRange) const {
    const RowTarget target(row, columns.end);
    // The coordinates at each run's end are divided out one run ahead, so that the divisions
    // overlap the drawing of the run before. Their steps are copied: the stores of the
    // coordinates could alias the gradients.
    std::uint32_t overU = values[kU], overV = values[kV], inverse = values[kW];
    const std::uint32_t overUStep = gradient[kU], overVStep = gradient[kV], inverseStep = gradient[kW];
    std::int32_t u0 = 0, v0 = 0;
    Unproject(overU, overV, inverse, u0, v0);
    const auto runEnd = [&](std::int32_t x, std::int32_t& u, std::int32_t& v) {
      const auto pixels = static_cast<std::uint32_t>(std::min(kRunLength, xr - x));
      overU += overUStep * pixels;
      overV += overVStep * pixels;
      inverse += inverseStep * pixels;
      Unproject(overU, overV, inverse, u, v);
    };
    std::int32_t u1 = 0, v1 = 0, u2 = 0, v2 = 0;
    runEnd(xl, u1, v1);
    std::int32_t x = xl;
    // Depth and shade at pixel px of the row.
    const auto valueAt = [&](int value, std::int32_t px) {
      return values[value] + gradient[value] * static_cast<std::uint32_t>(px - xl);
    };
    // Before a run is drawn: the end of the run after it.
    const auto divideAhead = [&](std::int32_t length) {
      if (x + length < xr) runEnd(x + length, u2, v2);
    };
    // After a run is drawn: on to the next.
    const auto nextRun = [&](std::int32_t length) {
      x += length;
      u0 = u1;
      v0 = v1;
      u1 = u2;
      v1 = v2;
    };
    // The packed texture position at the run's first pixel.
    const auto runStart = [&] { return Packed(u0, v0); };
    // Whole runs whose drawn pixels start at the run's first pixel (or, with stipple, the one
    // after) are drawn as whole blocks by one writer, which carries depth and shade on from run
    // to run; only the texture positions restart. The blocks of such a run cover the 32 screen
    // pixels from its first drawn one, which must lie inside the span.
    const std::int32_t offset = spanFirst - xl;
    const auto wholeRunFits = [&] { return x + offset + kRunLength <= xr; };
    if constexpr (kBlockLoops) {
      if (shadeInRange && tex.shadeByLevel && offset < kStride && wholeRunFits()) {
        TexturedBlockWriter<K, true, kStride> writer(
            target.Run(spanFirst, spanCount, valueAt(kDepth, spanFirst), valueAt(kShade, spanFirst), steps),
            steps.zLanes, lanes, tex);
        // A batch of runs at a time: first the coordinates at every run's end (and at the end
        // of the run after), then every run's texture positions, then the blocks, so that the
        // divisions, the positions and the pixel loop do not compete for registers.
        constexpr int kBatch = 8;
        struct RunPositions {
          Lanes8 first;  // the run's first block
          __m128i eightSteps;
        } batch[kBatch];
        std::int32_t us[kBatch + 2] = {}, vs[kBatch + 2] = {};  // at the runs' starts
        while (wholeRunFits()) {
          const int runs = std::min(kBatch, (xr - x - offset) / kRunLength);
          us[0] = u0;
          vs[0] = v0;
          us[1] = u1;
          vs[1] = v1;
          for (int r = 1; r <= runs; ++r) {
            if (x + kRunLength * r < xr) runEnd(x + kRunLength * r, us[r + 1], vs[r + 1]);
          }
          for (int r = 0; r < runs; ++r) {
            const std::uint32_t tStep = RunStep(us[r], vs[r], us[r + 1], vs[r + 1], kRunLength);
            const LaneSteps lanes(tStep * kStride);
            batch[r] = {Lanes8(Packed(us[r], vs[r]) + tStep * static_cast<std::uint32_t>(offset), lanes),
                        lanes.eight};
          }
          x += kRunLength * runs;
          u0 = us[runs];
          v0 = vs[runs];
          u1 = us[runs + 1];
          v1 = vs[runs + 1];
          for (int r = 0; r < runs; ++r) {
            writer.StartPosition(batch[r].first, batch[r].eightSteps);
            writer.template WholeBlocks<kRunLength / (8 * kStride)>();
          }
        }
      }
    }
    while (x < xr) {
      const std::int32_t length = std::min(kRunLength, xr - x);
      divideAhead(length);
      std::int32_t first = 0;
      const std::int32_t count = DrawnPixels<Stipple>(row, x, x + length, columns, first);
      if (count > 0) {
        const auto skip = static_cast<std::uint32_t>(first - x);
        const std::uint32_t tStep = RunStep(u0, v0, u1, v1, length);
        const PixelRun run = target.Run(first, count, valueAt(kDepth, first), valueAt(kShade, first), steps);
        DrawTexturedRun<K, true, kStride>(run, shadeInRange, runStart() + tStep * skip, tStep * kStride,
                                          LaneSteps(tStep * kStride), steps.zLanes, lanes, tex);
      }
      nextRun(length);
    }
  }
};

template <bool Key, bool Stipple>
void Perspective(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  if (!g_qxSoft.depthTest) return;
  if (!TargetReady(true) || !TextureReady(g_qxSoft.texture)) return;
  const TexelSource tex = SourceOf(*g_qxSoft.texture);
  const TextureLanes lanes(tex);
  DrawTriangle<Texturing::Perspective, true>(a, b, c, [&](const std::uint32_t* gradient) {
    return RowsFor(PerspectiveTriangle<Key, Stipple>(tex, lanes, gradient));
  });
}

// One triangle of a ramp family.
template <bool Stipple, bool Depth>
struct RampTriangle {
  static constexpr int kStride = Stipple ? 2 : 1;
  const std::uint16_t* ramp;
  const std::uint32_t* gradient;
  SpanSteps<kStride> steps;
  LaneSteps shadeLanes;

  RampTriangle(const std::uint16_t* ramp, const std::uint32_t* gradient)
      : ramp(ramp), gradient(gradient), steps(gradient), shadeLanes(steps.shade) {}

  void Draw(std::int32_t row, std::int32_t xl, std::int32_t xr, const Columns& columns,
            const std::uint32_t* values) const {
    std::int32_t first = 0;
    const std::int32_t count = DrawnPixels<Stipple>(row, xl, xr, columns, first);
    if (count <= 0) return;
    const auto skip = static_cast<std::uint32_t>(first - xl);
    PixelRun run = RowTarget(row, columns.end)
                       .Run(first, count, values[kDepth] + gradient[kDepth] * skip,
                            values[kShade] + gradient[kShade] * skip, steps);
    if (!ShadeInRange(run.s, run.sStep, run.count)) {
      RampPixels<Depth, kStride, true>(run, ramp);
      return;
    }
    RampBlocks<Depth, kStride>(run, steps.zLanes, shadeLanes, ramp);
    RampPixels<Depth, kStride, false>(run, ramp);
  }
};

template <bool Stipple, bool Depth>
void Ramp(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  if (!TargetReady(Depth) || !g_qxSoft.ramp) return;
  const std::uint16_t* ramp = g_qxSoft.ramp;
  DrawTriangle<Texturing::Ramp, Depth>(
      a, b, c, [&](const std::uint32_t* gradient) { return RowsFor(RampTriangle<Stipple, Depth>(ramp, gradient)); });
}

}  // namespace
}  // namespace qxsoft

using qxsoft::Affine;
using qxsoft::Perspective;
using qxsoft::Ramp;

void QxSoftTriPerspective(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  Perspective<false, false>(a, b, c);
}
void QxSoftTriPerspectiveStipple(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  Perspective<false, true>(a, b, c);
}
void QxSoftTriPerspectiveKey(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  Perspective<true, false>(a, b, c);
}
void QxSoftTriPerspectiveKeyStipple(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  Perspective<true, true>(a, b, c);
}

void QxSoftTriAffineNoDepth(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  Affine<false, false, false>(a, b, c);
}
void QxSoftTriAffine(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  if (!g_qxSoft.depthTest) return QxSoftTriAffineNoDepth(a, b, c);
  Affine<false, false, true>(a, b, c);
}
void QxSoftTriAffineStippleNoDepth(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  Affine<false, true, false>(a, b, c);
}
void QxSoftTriAffineStipple(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  if (!g_qxSoft.depthTest) return QxSoftTriAffineStippleNoDepth(a, b, c);
  Affine<false, true, true>(a, b, c);
}
void QxSoftTriAffineKeyNoDepth(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  Affine<true, false, false>(a, b, c);
}
void QxSoftTriAffineKey(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  if (!g_qxSoft.depthTest) return QxSoftTriAffineKeyNoDepth(a, b, c);
  Affine<true, false, true>(a, b, c);
}
void QxSoftTriAffineKeyStippleNoDepth(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  Affine<true, true, false>(a, b, c);
}
void QxSoftTriAffineKeyStipple(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  if (!g_qxSoft.depthTest) return QxSoftTriAffineKeyStippleNoDepth(a, b, c);
  Affine<true, true, true>(a, b, c);
}

void QxSoftTriRampNoDepth(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  Ramp<false, false>(a, b, c);
}
void QxSoftTriRamp(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  if (!g_qxSoft.depthTest) return QxSoftTriRampNoDepth(a, b, c);
  Ramp<false, true>(a, b, c);
}
void QxSoftTriRampStippleNoDepth(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  Ramp<true, false>(a, b, c);
}
void QxSoftTriRampStipple(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c) {
  if (!g_qxSoft.depthTest) return QxSoftTriRampStippleNoDepth(a, b, c);
  Ramp<true, true>(a, b, c);
}

QxSoftTriangleFn QxSoftTexturedFamily() {
  const bool keyed = g_qxSoft.texture && g_qxSoft.texture->keyIndex != -1;
  const bool stipple = g_qxSoft.stipple != 0;
  if (g_qxSoft.perspective) {
    if (keyed) return stipple ? QxSoftTriPerspectiveKeyStipple : QxSoftTriPerspectiveKey;
    return stipple ? QxSoftTriPerspectiveStipple : QxSoftTriPerspective;
  }
  if (keyed) return stipple ? QxSoftTriAffineKeyStipple : QxSoftTriAffineKey;
  return stipple ? QxSoftTriAffineStipple : QxSoftTriAffine;
}

QxSoftTriangleFn QxSoftRampFamily() { return g_qxSoft.stipple ? QxSoftTriRampStipple : QxSoftTriRamp; }
