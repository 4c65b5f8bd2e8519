// Triangle, line and point rasterisation. Pixel centres lie on whole coordinates; triangle
// corners snap to 1/16 pixel and coverage is decided exactly on that grid with the top-left
// rule, so triangles sharing an edge never both draw, nor both miss, a pixel on it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/device3d_raster.h"
#include "platform/device3d_states.h"

namespace platform::detail {
namespace {

constexpr int kSubpixel = 16;

// Screen coordinates far outside any surface are held where the fixed-point grid stays exact.
std::int64_t snapped(float coordinate) {
  const float held = std::clamp(coordinate, -1.0e6f, 1.0e6f);
  return static_cast<std::int64_t>(std::lround(held * kSubpixel));
}

std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {  // b > 0
  return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

bool finite(const PipelineVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// One edge a -> b of a triangle wound so that its inside is where every edge function is
// positive: E(p) = dx (py - ay) - dy (px - ax) on the subpixel grid. The edge is walked down
// the rows: where it crosses the first row is guessed from floating point and settled by exact
// steps of E; from one row to the next it moves by the whole-pixel step and then at most one
// pixel more, which branch-free steps settle.
struct Edge {
  std::int64_t ax, ay, dx, dy;
  std::int64_t bias;  // 0 on a top or left edge (a pixel centre on it is covered), else 1
  double inverse;     // 1 / (kSubpixel dy), for the first guess
  // The guess x and E - bias - c x there (c = kSubpixel dy); for a level edge, E - bias.
  std::int64_t x = 0, e = 0;
  std::int64_t stepX = 0, stepE = 0;  // their change from one row to the next

  Edge(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
      : ax(x0), ay(y0), dx(x1 - x0), dy(y1 - y0) {
    const bool topLeft = (dy == 0 && dx > 0) || dy < 0;
    bias = topLeft ? 0 : 1;
    inverse = dy ? 1.0 / static_cast<double>(kSubpixel * dy) : 0;
  }
  // Starts the walk at row py (on the subpixel grid).
  void start(std::int64_t py) {
    const std::int64_t k = dx * (py - ay) + dy * ax - bias;  // E - bias = k - c px
    if (dy == 0) {
      e = k;
      stepE = kSubpixel * dx;
      return;
    }
    const std::int64_t c = kSubpixel * dy;
    x = static_cast<std::int64_t>(static_cast<double>(k) * inverse);
    e = k - c * x;
    stepX = dx / dy;
    stepE = kSubpixel * dx - c * stepX;
    if (dy < 0) {  // E grows to the right: x on the first covered pixel, 0 <= e < -c
      while (e < 0) ++x, e -= c;
      while (e + c >= 0) --x, e += c;
    } else {  // E shrinks to the right: x on the last covered pixel, 0 <= e < c
      while (e < 0) --x, e += c;
      while (e - c >= 0) ++x, e -= c;
    }
  }
  void nextRow() {
    x += stepX;
    e += stepE;
  }
  // Narrows [left, right] to the pixels of the current row inside this edge. |stepE| < |c|, so
  // from a settled row e is at most one pixel's change outside its range.
  void cut(std::int64_t& left, std::int64_t& right) {
    if (dy == 0) {
      if (e < 0) right = left - 1;
      return;
    }
    const std::int64_t c = kSubpixel * dy;
    const std::int64_t below = e < 0;
    if (dy < 0) {
      const std::int64_t above = e + c >= 0;
      x += below - above;
      e += (above - below) * c;
      left = std::max(left, x);
    } else {
      const std::int64_t above = e - c >= 0;
      x += above - below;
      e += (below - above) * c;
      right = std::min(right, x);
    }
  }
};

// Gradients of one slot over the screen from its values at three corners.
struct Plane {
  float dx = 0, dy = 0;
};

}  // namespace

void Rasteriser::slotsOf(const PipelineVertex& v, bool perspective, float* out) const {
  std::fill(out, out + slot::Count, 0.0f);
  out[slot::Z] = v.z;
  out[slot::Rhw] = v.w;
  out[slot::U] = perspective ? v.u * v.w : v.u;
  out[slot::V] = perspective ? v.v * v.w : v.v;
  out[slot::R] = v.r;
  out[slot::G] = v.g;
  out[slot::B] = v.b;
  out[slot::A] = v.a;
  out[slot::SR] = v.sr;
  out[slot::SG] = v.sg;
  out[slot::SB] = v.sb;
  out[slot::Fog] = v.fog;
}

void Rasteriser::triangle(const PipelineVertex& a, const PipelineVertex& b, const PipelineVertex& c) {
  if (!finite(a) || !finite(b) || !finite(c)) return;
  const PipelineVertex* v[3] = {&a, &b, &c};
  std::int64_t x[3], y[3];
  for (int i = 0; i < 3; ++i) {
    x[i] = snapped(v[i]->x);
    y[i] = snapped(v[i]->y);
  }
  std::int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
  if (area == 0) return;
  // Positive area: clockwise on the screen (y grows downwards).
  if ((cull_ == cull::CounterClockwise && area < 0) || (cull_ == cull::Clockwise && area > 0)) return;
  if (area < 0) {
    std::swap(v[1], v[2]);
    std::swap(x[1], x[2]);
    std::swap(y[1], y[2]);
    area = -area;
  }

  const Rect& scissor = pixels_.scissor();
  const std::int64_t top = std::max<std::int64_t>(ceilDiv(std::min({y[0], y[1], y[2]}), kSubpixel), scissor.top);
  const std::int64_t bottom =
      std::min<std::int64_t>(floorDiv(std::max({y[0], y[1], y[2]}), kSubpixel), scissor.bottom - 1);
  const std::int64_t minX = std::max<std::int64_t>(ceilDiv(std::min({x[0], x[1], x[2]}), kSubpixel), scissor.left);
  const std::int64_t maxX =
      std::min<std::int64_t>(floorDiv(std::max({x[0], x[1], x[2]}), kSubpixel), scissor.right - 1);
  if (top > bottom || minX > maxX) return;

  // Slot planes over the snapped corners.
  const bool textured = pixels_.textured();
  const bool perspective =
      textured && pixels_.perspective() && !(v[0]->w == v[1]->w && v[1]->w == v[2]->w);
  alignas(16) float s[3][slot::Count];
  for (int i = 0; i < 3; ++i) slotsOf(*v[i], perspective, s[i]);
  if (pixels_.flatShading()) {  // the first corner given colours the whole triangle
    float first[slot::Count];
    slotsOf(a, perspective, first);
    for (int i = 0; i < 3; ++i)
      for (int k = slot::R; k <= slot::SB; ++k) s[i][k] = first[k];
  }
  const float fx0 = static_cast<float>(x[0]) / kSubpixel, fy0 = static_cast<float>(y[0]) / kSubpixel;
  const float e1x = static_cast<float>(x[1] - x[0]) / kSubpixel, e1y = static_cast<float>(y[1] - y[0]) / kSubpixel;
  const float e2x = static_cast<float>(x[2] - x[0]) / kSubpixel, e2y = static_cast<float>(y[2] - y[0]) / kSubpixel;
  const float inverseArea = 1.0f / (e1x * e2y - e2x * e1y);
  // Each slot's change along x (also its step along a span) and along y, slot by slot in
  // arrays, so a row's starts are a few vector operations.
  alignas(16) float step[slot::Count], down[slot::Count];
  for (int k = 0; k < slot::Count; ++k) {
    const float d1 = s[1][k] - s[0][k], d2 = s[2][k] - s[0][k];
    step[k] = (d1 * e2y - d2 * e1y) * inverseArea;
    down[k] = (d2 * e1x - d1 * e2x) * inverseArea;
  }

  // Magnified when a pixel covers at most one texel (judged once per triangle, from the
  // screen-space change of u and v).
  bool linear = false;
  if (const Sampler* sampler = pixels_.sampler()) {
    const auto gradient = [&](float PipelineVertex::*field) {
      const float d1 = v[1]->*field - v[0]->*field, d2 = v[2]->*field - v[0]->*field;
      return Plane{(d1 * e2y - d2 * e1y) * inverseArea, (d2 * e1x - d1 * e2x) * inverseArea};
    };
    const Plane u = gradient(&PipelineVertex::u), t = gradient(&PipelineVertex::v);
    const float texels = std::abs(u.dx * t.dy - u.dy * t.dx) * static_cast<float>(sampler->width()) *
                         static_cast<float>(sampler->height());
    linear = sampler->linear(texels <= 1.0f);
  }

  Edge edges[3] = {Edge(x[0], y[0], x[1], y[1]), Edge(x[1], y[1], x[2], y[2]), Edge(x[2], y[2], x[0], y[0])};
  for (Edge& edge : edges) edge.start(top * kSubpixel);
  alignas(16) float at[slot::Count];
  for (std::int64_t py = top; py <= bottom; ++py) {
    std::int64_t left = minX, right = maxX;
    for (Edge& edge : edges) edge.cut(left, right);
    for (Edge& edge : edges) edge.nextRow();
    if (left > right) continue;
    const float ox = static_cast<float>(left) - fx0, oy = static_cast<float>(py) - fy0;
    for (int k = 0; k < slot::Count; k += 4) {
      using Slots = float __attribute__((vector_size(16)));
      const auto four = [k](const float* slots) {
        Slots v;
        std::memcpy(&v, slots + k, sizeof v);
        return v;
      };
      const Slots row = four(s[0]) + four(step) * ox + four(down) * oy;
      std::memcpy(at + k, &row, sizeof row);
    }
    pixels_.span(static_cast<int>(py), static_cast<int>(left), static_cast<int>(right), at, step, perspective, linear);
  }
}

// A line steps one pixel at a time along its longer axis, both ends drawn.
void Rasteriser::line(const PipelineVertex& a, const PipelineVertex& b) {
  if (!finite(a) || !finite(b)) return;
  const bool perspective = pixels_.textured() && pixels_.perspective() && a.w != b.w;
  float from[slot::Count], to[slot::Count], at[slot::Count];
  const float none[slot::Count] = {};
  slotsOf(a, perspective, from);
  slotsOf(b, perspective, to);
  const float dx = b.x - a.x, dy = b.y - a.y;
  const int steps = static_cast<int>(std::min(4096.0f, std::ceil(std::max(std::abs(dx), std::abs(dy)))));
  const Rect& scissor = pixels_.scissor();
  for (int i = 0; i <= steps; ++i) {
    const float t = steps ? static_cast<float>(i) / static_cast<float>(steps) : 0.0f;
    const int px = static_cast<int>(std::floor(a.x + dx * t + 0.5f));
    const int py = static_cast<int>(std::floor(a.y + dy * t + 0.5f));
    if (px < scissor.left || px >= scissor.right || py < scissor.top || py >= scissor.bottom) continue;
    for (int k = 0; k < slot::Count; ++k) at[k] = from[k] + (to[k] - from[k]) * t;
    if (pixels_.flatShading())
      for (int k = slot::R; k <= slot::SB; ++k) at[k] = from[k];
    pixels_.span(py, px, px, at, none, perspective, false);
  }
}

void Rasteriser::point(const PipelineVertex& a) {
  if (!finite(a)) return;
  const int px = static_cast<int>(std::floor(a.x + 0.5f)), py = static_cast<int>(std::floor(a.y + 0.5f));
  const Rect& scissor = pixels_.scissor();
  if (px < scissor.left || px >= scissor.right || py < scissor.top || py >= scissor.bottom) return;
  float at[slot::Count];
  const float none[slot::Count] = {};
  slotsOf(a, false, at);
  pixels_.span(py, px, px, at, none, false, false);
}

}  // namespace platform::detail
