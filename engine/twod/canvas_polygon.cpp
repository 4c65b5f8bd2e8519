#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "engine/twod/canvas.h"

namespace {

// The fill extent of one row; left > right fills nothing (a row no edge reached).
struct Span {
  int left = INT_MAX;
  int right = INT_MIN;
};

// One side of the polygon traced into the span list. Only the rows of the list (the part
// of the polygon that lies on the surface) are stored.
class ChainTracer {
 public:
  ChainTracer(std::vector<Span>& spans, int firstRow, bool rightSide, int width)
      : spans_(spans), firstRow_(firstRow), rightSide_(rightSide), width_(width) {}

  // Writes rows ya up to but not including yb; skipFirst leaves out row ya (the top vertex's).
  // x steps by the whole part of dx/dy per row plus a carry from the remainder; rows above the
  // list are skipped by computing where the stepping stands when it reaches the list.
  void edge(QxPoint a, QxPoint b, bool skipFirst) const {
    const long long dy = static_cast<long long>(b.y) - a.y;
    if (dy <= 0) return;
    const long long dx = static_cast<long long>(b.x) - a.x;
    const long long whole = dx / dy;
    const auto remainder = static_cast<std::uint64_t>(std::llabs(dx % dy));
    const int carry = dx < 0 ? -1 : 1;
    const long long endRow = std::min<long long>(b.y, firstRow_ + static_cast<long long>(spans_.size()));
    const long long startRow = std::max<long long>(a.y, firstRow_);
    const auto skipped = static_cast<std::uint64_t>(startRow - a.y);
    long long x = a.x + whole * static_cast<long long>(skipped) +
                  carry * static_cast<long long>(skipped * remainder / static_cast<std::uint64_t>(dy));
    long long error = static_cast<long long>(skipped * remainder % static_cast<std::uint64_t>(dy));
    for (long long y = startRow; y < endRow; ++y) {
      if (!(skipFirst && y == a.y)) store(y, x);
      x += whole;
      error += static_cast<long long>(remainder);
      if (error >= dy) {
        error -= dy;
        x += carry;
      }
    }
  }

 private:
  void store(long long y, long long x) const {
    const long long index = y - firstRow_;
    if (index < 0 || index >= static_cast<long long>(spans_.size())) return;
    Span& span = spans_[static_cast<std::size_t>(index)];
    if (rightSide_)
      span.right = static_cast<int>(std::clamp<long long>(x - 1, INT_MIN, width_ - 1));
    else
      span.left = static_cast<int>(std::clamp<long long>(x, 0, INT_MAX));
  }

  std::vector<Span>& spans_;
  int firstRow_;
  bool rightSide_;
  int width_;
};

}  // namespace

namespace {

// Fills the interior row by row: both sides are traced from the top down into a span list.
void fill(const QxCanvas& canvas, const QxPoint* points, int count, std::uint32_t colour) {
  const auto next = [count](int i) { return (i + 1) % count; };
  const auto previous = [count](int i) { return (i + count - 1) % count; };

  int top = 0, bottom = 0;
  for (int i = 1; i < count; ++i) {
    if (points[i].y < points[top].y) top = i;
    if (points[i].y > points[bottom].y) bottom = i;
  }
  const int topY = points[top].y, bottomY = points[bottom].y;

  // The two extreme points of the top row, walking forward and backward from the first top point.
  int forward = top, backward = top;
  for (int steps = 0; steps < count && points[next(forward)].y == topY; ++steps) forward = next(forward);
  for (int steps = 0; steps < count && points[previous(backward)].y == topY; ++steps) backward = previous(backward);

  const bool flatTop = points[forward].x != points[backward].x;
  bool forwardIsLeft;
  if (flatTop) {
    forwardIsLeft = points[forward].x < points[backward].x;
  } else {
    const QxPoint t = points[top], n = points[next(top)], p = points[previous(top)];
    // 32-bit coordinates give products beyond 64 bits; only the sign is wanted.
    const auto difference = [](std::int32_t a, std::int32_t b) { return static_cast<long double>(a) - b; };
    const long double cross = difference(n.x, t.x) * difference(p.y, t.y) - difference(n.y, t.y) * difference(p.x, t.x);
    forwardIsLeft = cross < 0;
  }

  // Rows of the polygon that lie on the surface; the span list holds only those.
  const int firstTraced = flatTop ? topY : topY + 1;
  const int firstRow = std::max(firstTraced, 0);
  const int endRow = std::min(bottomY, canvas.height);
  if (endRow <= firstRow) return;
  std::vector<Span> spans(static_cast<std::size_t>(endRow - firstRow));

  const auto trace = [&](int start, bool goForward, bool rightSide) {
    const ChainTracer tracer(spans, firstRow, rightSide, canvas.width);
    int at = start;
    for (int steps = 0; steps < count && points[at].y != bottomY; ++steps) {
      const int to = goForward ? next(at) : previous(at);
      tracer.edge(points[at], points[to], !flatTop && at == top);
      at = to;
    }
  };
  trace(forward, true, !forwardIsLeft);
  trace(backward, false, forwardIsLeft);

  if (canvas.bitsPerPixel != 16) return;
  for (std::size_t i = 0; i < spans.size(); ++i)
    if (spans[i].left <= spans[i].right)
      canvas.hline(spans[i].left, spans[i].right, firstRow + static_cast<int>(i), colour);
}

}  // namespace

void QxCanvasPolygon(const QxCanvas& canvas, const QxPolygonDesc& polygon) {
  const QxPoint* points = polygon.points;
  const int count = polygon.count;
  if (!points || count < 2) return;
  if (count == 2) {
    canvas.line(points[0].x, points[0].y, points[1].x, points[1].y, polygon.fillColour);
    return;
  }
  if (polygon.fill) {
    int topY = points[0].y, bottomY = points[0].y, leftX = points[0].x, rightX = points[0].x;
    for (int i = 1; i < count; ++i) {
      topY = std::min(topY, points[i].y);
      bottomY = std::max(bottomY, points[i].y);
      leftX = std::min(leftX, points[i].x);
      rightX = std::max(rightX, points[i].x);
    }
    if (topY >= canvas.height || bottomY < 0 || leftX >= canvas.width || rightX < 0) return;
    if (topY != bottomY) fill(canvas, points, count, polygon.fillColour);
  }
  if (polygon.outline) {
    canvas.line(points[count - 1].x, points[count - 1].y, points[0].x, points[0].y, polygon.outlineColour);
    for (int i = 0; i + 1 < count; ++i)
      canvas.line(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, polygon.outlineColour);
  }
}
