/*
 * Draws a line of pixels with both ends included. A single point, a vertical line and a horizontal
 * line go to pixel, vline and hline. Any other line is clipped to the surface with outcodes in
 * 64-bit coordinates, then ordered so that y only grows, and drawn one pixel per step along its
 * longer axis with an integer error term.
 */
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/twod/canvas.h"

namespace {

enum Outcode : unsigned { kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8 };

// One bit for each side the point lies beyond; width and height themselves count as outside.
unsigned outcode(long long x, long long y, int width, int height) {
  return (x < 0 ? kLeft : 0u) | (x >= width ? kRight : 0u) | (y < 0 ? kAbove : 0u) | (y >= height ? kBelow : 0u);
}

// Truncation toward zero, kept inside the range of the coordinates.
long long truncated(long double value) {
  // Keeps the conversion inside the range of long long; NaN fails the first test and becomes the
  // lower limit.
  constexpr long double kLimit = 4.0e18L;
  if (!(value > -kLimit)) return static_cast<long long>(-kLimit);
  if (value > kLimit) return static_cast<long long>(kLimit);
  return static_cast<long long>(value);
}

// Moves the end points onto the surface by outcodes; false when nothing of the line is on it.
bool clip(long long& x0, long long& y0, long long& x1, long long& y1, int width, int height) {
  for (;;) {
    unsigned first = outcode(x0, y0, width, height);
    const unsigned second = outcode(x1, y1, width, height);
    if (!first && !second) return true;
    // Both ends beyond the same side means no part of the line is on the surface.
    if (first & second) return false;
    // The end moved in this pass is always one that lies outside.
    if (!first) {
      std::swap(x0, x1);
      std::swap(y0, y1);
      first = second;
    }
    const long double t = static_cast<long double>(y1 - y0) / static_cast<long double>(x1 - x0);
    const long double x = static_cast<long double>(x0), y = static_cast<long double>(y0);
    // Each test starts from the point as it was before this pass; a later one overrides.
    if (first & kLeft) x0 = 0, y0 = truncated(y - t * x);
    // The right and lower edges are width - 1 and height - 1, the last columns and rows inside.
    if (first & kRight) x0 = width - 1, y0 = truncated(y + t * (width - 1 - x));
    if (first & kAbove) x0 = truncated(x - y / t), y0 = 0;
    if (first & kBelow) x0 = truncated(x + (height - 1 - y) / t), y0 = height - 1;
  }
}

}  // namespace

void QxCanvas::line(int ax, int ay, int bx, int by, std::uint32_t colour) const {
  if (!pixels) return;
  if (ax == bx) {
    if (ay == by)
      pixel(ax, ay, colour);
    else
      vline(ax, ay, by, colour);
    return;
  }
  if (ay == by) {
    hline(ax, bx, ay, colour);
    return;
  }
  long long x0 = ax, y0 = ay, x1 = bx, y1 = by;
  if (!clip(x0, y0, x1, y1, width, height)) return;
  // Ordering by y lets both loops below only increment y.
  if (y0 > y1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const long long dy = y1 - y0, dx = x1 - x0, adx = std::llabs(dx);
  const int step = dx < 1 ? -1 : 1;
  int x = static_cast<int>(x0), y = static_cast<int>(y0);
  pixel(x, y, colour);
  // This branch takes one pixel per column. For example, from (0,0) to (4,2) the error starts at 0
  // and alternates between -4 and 0, drawing (0,0), (1,1), (2,1), (3,2), (4,2).
  if (dy < adx) {
    long long error = 2 * dy - adx;
    for (long long i = 0; i < adx; ++i) {
      x += step;
      if (error >= 0) ++y;
      pixel(x, y, colour);
      error += error < 0 ? 2 * dy : 2 * dy - 2 * adx;
    }
  } else {
    // This branch takes one pixel per row, with the roles of dx and dy swapped.
    long long error = 2 * adx - dy;
    for (long long i = 0; i < dy; ++i) {
      if (error >= 0) x += step;
      ++y;
      pixel(x, y, colour);
      error += error < 0 ? 2 * adx : 2 * adx - 2 * dy;
    }
  }
}
