// Triangle set-up and edge walk shared by every span family: sorting, rejection, the gradients
// across a row and the left and right edge lists, then one call per visible row. Internal to
// engine/render.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "engine/core/world.h"
#include "engine/render/qx_soft_raster.h"
#include "engine/render/soft_fixed.h"

namespace qxsoft {

enum class Texturing { Ramp, Affine, Perspective };

// Interpolated values, in this order: depth and shade (16.16), then the texture values:
// affine iu x 256 and iv x 256; perspective -u/z, -v/z and -1/z times 2^23.
enum ValueIndex { kDepth, kShade, kU, kV, kW };

template <Texturing Tex>
inline constexpr int kValueCount = Tex == Texturing::Ramp     ? 2
                                   : Tex == Texturing::Affine ? 4
                                                              : 5;

// Vertex coordinates beyond this magnitude would overflow the 16.16 edge arithmetic, and values
// beyond kValueLimit the 64-bit gradient arithmetic: such triangles are refused.
inline constexpr std::int32_t kCoordinateLimit = 16383;
inline constexpr std::int32_t kValueLimit = 1 << 24;

inline bool InFixedRange(const QxSoftVertex& v) {
  const auto inside = [](std::int32_t value, std::int32_t limit) { return value >= -limit && value <= limit; };
  return inside(v.sx, kCoordinateLimit) && inside(v.sy, kCoordinateLimit) && inside(v.depth, kValueLimit) &&
         inside(v.shade, kValueLimit) && inside(v.iu, kValueLimit) && inside(v.iv, kValueLimit);
}

// The perspective values of a vertex before scaling: u/z, v/z and 1/z.
struct PerspectiveTerms {
  float u, v, w;
  explicit PerspectiveTerms(const QxSoftVertex& p) : u(p.u / p.z), v(p.v / p.z), w(1.0f / p.z) {}
  float operator[](int i) const { return i == kU ? u : i == kV ? v : w; }
};

inline constexpr float kTwoPow23 = 8388608.0f;

// The active edge of one side. The right side carries x only.
template <int N>
struct Edge {
  std::int32_t rows = 0;
  std::uint32_t x = 0, xStep = 0;
  std::uint32_t value[N] = {};
  std::uint32_t step[N] = {};

  void Advance(std::int32_t count) {
    const auto n = static_cast<std::uint32_t>(count);
    rows -= count;
    x += xStep * n;
    for (int i = 0; i < N; ++i) value[i] += step[i] * n;
  }
};

// Starts the edge from p to q; returns its row count, 0 when it spans no row.
template <Texturing Tex, bool Depth, bool Left, int N>
std::int32_t StartEdge(Edge<N>& e, const QxSoftVertex& p, const QxSoftVertex& q) {
  e.rows = q.sy - p.sy;
  if (e.rows <= 0) return 0;
  const std::int32_t rows = e.rows;
  e.x = static_cast<std::uint32_t>(p.sx) << 16;
  e.xStep = static_cast<std::uint32_t>(Wrap32((static_cast<std::int64_t>(q.sx) - p.sx) * 65536 / rows));
  if constexpr (Left) {
    const auto fixed = [&](int i, std::int32_t from, std::int32_t to, int scale) {
      e.value[i] = static_cast<std::uint32_t>(Wrap32(static_cast<std::int64_t>(from) * scale));
      e.step[i] = static_cast<std::uint32_t>(Wrap32((static_cast<std::int64_t>(to) - from) * scale / rows));
    };
    if constexpr (Depth) fixed(kDepth, p.depth, q.depth, 65536);
    fixed(kShade, p.shade, q.shade, 65536);
    if constexpr (Tex == Texturing::Affine) {
      fixed(kU, p.iu, q.iu, 256);
      fixed(kV, p.iv, q.iv, 256);
    }
    if constexpr (Tex == Texturing::Perspective) {
      const PerspectiveTerms from(p), to(q);
      for (int i = kU; i <= kW; ++i) {
        e.value[i] = static_cast<std::uint32_t>(Trunc(-from[i] * kTwoPow23));
        e.step[i] = static_cast<std::uint32_t>(Trunc((from[i] - to[i]) * kTwoPow23 / static_cast<float>(rows)));
      }
    }
  }
  return rows;
}

// The columns of the drawing area: from `first` up to, not including, `end`.
struct Columns {
  std::int32_t first, end;
};

// One side of the triangle: the long edge (top to bottom) or the two short edges (top to
// middle, middle to bottom), walked from the top.
template <Texturing Tex, bool Depth, bool Left>
struct Side {
  static constexpr int N = kValueCount<Tex>;
  const QxSoftVertex* corner[3] = {};
  int lastEdge = 0;
  int edgeIndex = -1;
  Edge<N> edge;

  // Moves on to the next edge that spans a row; false when none is left.
  bool NextEdge() {
    while (edgeIndex < lastEdge) {
      ++edgeIndex;
      if (StartEdge<Tex, Depth, Left>(edge, *corner[edgeIndex], *corner[edgeIndex + 1]) > 0) return true;
    }
    return false;
  }
  // Steps the side down by count rows (no more than the active edge has left); false when the
  // side has ended.
  bool Advance(std::int32_t count) {
    edge.Advance(count);
    return edge.rows > 0 || NextEdge();
  }
};

// Sets up the triangle (a, b, c), hands the gradients (the values' steps per pixel) to
// prepare(gradients), which returns the family's drawer for this triangle, and calls
// drawer.DrawRow(row, xl, xr, columns, leftValues) for each row of the drawing area the
// triangle covers: xl is the integer part of the left edge, xr the integer part of the right
// edge cut at the area's right side, columns the area's columns, leftValues the values at the
// left edge. Pixels from max(xl, columns.first) up to xr are to be drawn.
template <Texturing Tex, bool Depth, class Prepare>
void DrawTriangle(const QxSoftVertex& a, const QxSoftVertex& b, const QxSoftVertex& c, Prepare&& prepare) {
  constexpr int N = kValueCount<Tex>;
  const QxSoftVertex* top = &a;
  const QxSoftVertex* mid = &b;
  const QxSoftVertex* bot = &c;
  if (mid->sy < top->sy) std::swap(top, mid);
  if (bot->sy < top->sy) std::swap(top, bot);
  if (bot->sy < mid->sy) std::swap(mid, bot);

  const QxSoftDrawState& s = g_qxSoft;
  if (!InFixedRange(*top) || !InFixedRange(*mid) || !InFixedRange(*bot)) return;
  if (top->sy >= s.screenHeight || bot->sy < 0 || top->sy == bot->sy) return;

  // Where the middle row lies along the long edge (16.16), and the width there.
  const std::int32_t along = (mid->sy - top->sy) * 65536 / (bot->sy - top->sy);
  std::int32_t dx = Wrap32(static_cast<std::int64_t>(top->sx - mid->sx) * 65536 +
                           static_cast<std::int64_t>(bot->sx - top->sx) * along);
  if (dx == 0) return;
  ++g_qx.statSecond;

  Side<Tex, Depth, true> left;
  Side<Tex, Depth, false> right;
  const bool longLeft = dx < 0;
  auto setLong = [&](auto& side) {
    side.corner[0] = top;
    side.corner[1] = bot;
    side.lastEdge = 0;
  };
  auto setShort = [&](auto& side) {
    side.corner[0] = top;
    side.corner[1] = mid;
    side.corner[2] = bot;
    side.lastEdge = 1;
  };
  if (longLeft) {
    setLong(left);
    setShort(right);
  } else {
    setShort(left);
    setLong(right);
  }
  if (!left.NextEdge() || !right.NextEdge()) return;
  dx = longLeft ? std::min(dx, -4096) : std::max(dx, 4096);

  // Gradients across a row.
  std::uint32_t gradient[N] = {};
  const auto crossing = [&](std::int32_t qTop, std::int32_t qMid, std::int32_t qBot) {
    return (static_cast<std::int64_t>(qTop) - qMid) * 65536 + (static_cast<std::int64_t>(qBot) - qTop) * along;
  };
  if constexpr (Depth)
    gradient[kDepth] = static_cast<std::uint32_t>(QxFixDiv16(crossing(top->depth, mid->depth, bot->depth), dx));
  gradient[kShade] = static_cast<std::uint32_t>(QxFixDiv16(crossing(top->shade, mid->shade, bot->shade), dx));
  if constexpr (Tex == Texturing::Affine) {
    gradient[kU] = static_cast<std::uint32_t>(QxFixDiv8(crossing(top->iu, mid->iu, bot->iu), dx));
    gradient[kV] = static_cast<std::uint32_t>(QxFixDiv8(crossing(top->iv, mid->iv, bot->iv), dx));
  }
  if constexpr (Tex == Texturing::Perspective) {
    const PerspectiveTerms t0(*top), t1(*mid), t2(*bot);
    const float af = static_cast<float>(along);
    for (int i = kU; i <= kW; ++i)
      gradient[i] =
          static_cast<std::uint32_t>(QxFixDiv23(Trunc((t0[i] - t2[i]) * af + (t1[i] - t0[i]) * 65536.0f), dx));
  }

  const auto drawer = prepare(static_cast<const std::uint32_t*>(gradient));

  // The drawing area: the screen, and within it the viewport that the depth buffer covers.
  const std::int32_t rowStart = std::max(0, s.originY);
  const std::int32_t rowEnd = std::min(s.bottom + 1, s.screenHeight);
  const Columns columns{std::max(0, s.originX), std::min(s.screenWidth, s.originX + s.depthWidth)};

  std::int32_t row = top->sy;
  while (row < rowStart) {
    const std::int32_t count = std::min({rowStart - row, left.edge.rows, right.edge.rows});
    row += count;
    if (!left.Advance(count) || !right.Advance(count)) return;
  }
  for (; row < rowEnd; ++row) {
    const std::int32_t xl = static_cast<std::int32_t>(left.edge.x) >> 16;
    const std::int32_t xr = std::min(static_cast<std::int32_t>(right.edge.x) >> 16, columns.end);
    if (std::max(xl, columns.first) < xr) drawer.DrawRow(row, xl, xr, columns, left.edge.value);
    left.edge.Advance(1);
    right.edge.Advance(1);
    if ((left.edge.rows == 0 && !left.NextEdge()) || (right.edge.rows == 0 && !right.NextEdge())) return;
  }
}

}  // namespace qxsoft
