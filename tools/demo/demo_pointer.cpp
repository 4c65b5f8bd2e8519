// The game's own pointer "GhCursor01": a row of 24 x 24 cells for each shape the field shows
// over what a click acts on, a column for each step of its animation, pure blue around it.
// Each shape's hot spot (the point the game lays on the pointed place) is where its picture
// points: the arrow's tip, the hand's first finger, the gear's pointer, the exit arrow's tip,
// the eye's pupil; the speech bubble floats above and to the right of its hot spot, which
// lies below the cell, where its tail points.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "tools/demo/demo_pictures.h"
#include "tools/demo/demo_screens.h"

namespace demo {

namespace {

constexpr int kPointerCell = 24;

// What a pixel of a cell shows; a pixel beside ink becomes the outline.
enum class PointerInk { None, Fill, Accent, Detail };

struct PointerSpot {
  float x, y;
};

float PointerDistance(float x, float y, PointerSpot to) { return std::hypot(x - to.x, y - to.y); }

float PointerSegmentDistance(float x, float y, PointerSpot a, PointerSpot b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return PointerDistance(x, y, {a.x + t * dx, a.y + t * dy});
}

// Inside the polygon (corners in pixel coordinates) or within half a pixel of its edges, so
// that a corner's own pixel is inked.
bool InPointerPolygon(int px, int py, const std::vector<PointerSpot>& corners) {
  const float x = static_cast<float>(px), y = static_cast<float>(py);
  bool inside = false;
  for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const PointerSpot a = corners[i], b = corners[j];
    if (PointerSegmentDistance(x, y, a, b) <= 0.5f) return true;
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

bool InPointerDisc(int px, int py, PointerSpot centre, float radius) {
  return PointerDistance(static_cast<float>(px), static_cast<float>(py), centre) <= radius;
}

bool InPointerStroke(int px, int py, PointerSpot a, PointerSpot b, float halfWidth) {
  return PointerSegmentDistance(static_cast<float>(px), static_cast<float>(py), a, b) <= halfWidth;
}

// Shape 0, the plain pointer (hot spot 1, 4): an arrow whose light runs down it step by step.
PointerInk PointerArrow(int x, int y, int step) {
  if (!InPointerPolygon(x, y, {{1, 4}, {1, 19}, {5, 15}, {8, 21}, {10, 20}, {7, 14}, {12, 14}}))
    return PointerInk::None;
  const int glint = (x + y) - (6 + 5 * step);
  return glint >= 0 && glint < 2 ? PointerInk::Accent : PointerInk::Fill;
}

// Shape 1, open a box and take what is in it (hot spot 4, 11): a hand reaching left, its first
// finger still while the others and the thumb close and open.
PointerInk PointerHand(int x, int y, int step) {
  const float grip = static_cast<float>(step == 3 ? 1 : step);  // 0, 1, 2, 1: closing, then opening
  if (x >= 20 && x <= 22 && y >= 9 && y <= 19) return PointerInk::Accent;  // the cuff
  if (InPointerDisc(x, y, {15, 14}, 5.0f) || InPointerStroke(x, y, {5, 11}, {14, 11}, 1.2f) ||
      InPointerStroke(x, y, {7 + grip, 15}, {14, 15}, 1.2f) ||
      InPointerStroke(x, y, {9 + grip, 19}, {14, 18}, 1.2f) || InPointerStroke(x, y, {10, 5 + grip}, {15, 9}, 1.2f))
    return PointerInk::Fill;
  return PointerInk::None;
}

// Shape 2, work a switch or a door (hot spot 8, 18): a gear turning a tooth's width over the
// four steps, its pointer's tip on the hot spot.
PointerInk PointerGear(int x, int y, int step) {
  if (InPointerPolygon(x, y, {{8, 18}, {8, 13}, {13, 18}})) return PointerInk::Accent;
  const PointerSpot centre{15, 9};
  const float dx = static_cast<float>(x) - centre.x, dy = static_cast<float>(y) - centre.y;
  const float radius = std::hypot(dx, dy);
  if (radius <= 1.5f) return PointerInk::Detail;
  if (radius <= 5.0f) return PointerInk::Fill;
  constexpr float kTooth = std::numbers::pi_v<float> / 3;  // six teeth
  const float turned = std::atan2(dy, dx) + kTooth / kPointerSteps * static_cast<float>(step);
  const float within = std::fmod(turned + 2 * std::numbers::pi_v<float>, kTooth) / kTooth;
  return radius <= 7.5f && within < 0.45f ? PointerInk::Fill : PointerInk::None;
}

// Shape 3, leave through an exit (hot spot 12, 18): an arrow down to the spot, its stripes
// running down and a ring on the ground widening under its tip.
PointerInk PointerExit(int x, int y, int step) {
  if (x >= 10 && x <= 14 && y >= 1 && y <= 10)
    return (y + 6 - 2 * step) % 6 < 2 ? PointerInk::Accent : PointerInk::Fill;
  if (InPointerPolygon(x, y, {{5, 10}, {19, 10}, {12, 18}})) return PointerInk::Fill;
  const float across = static_cast<float>(4 + step);
  const float ring = std::hypot((static_cast<float>(x) - 12) / across, (static_cast<float>(y) - 21) / 1.5f);
  return y >= 20 && ring >= 0.6f && ring <= 1.2f ? PointerInk::Accent : PointerInk::None;
}

// Shape 4, talk to someone (hot spot 4, 30, below the cell): a speech bubble whose tail points
// down to the spot, its dots coming one by one.
PointerInk PointerBubble(int x, int y, int step) {
  for (int dot = 0; dot < step; ++dot)
    if (InPointerDisc(x, y, {static_cast<float>(8 + 5 * dot), 8}, 1.3f)) return PointerInk::Detail;
  const float ex = (static_cast<float>(x) - 13) / 9.5f, ey = (static_cast<float>(y) - 8) / 6.5f;
  if (ex * ex + ey * ey <= 1.0f || InPointerPolygon(x, y, {{6, 13}, {10, 13}, {6, 22}})) return PointerInk::Fill;
  return PointerInk::None;
}

// Shape 5, look closer (hot spot 17, 18): an eye, its pupil on the spot, that blinks at the
// last step.
PointerInk PointerEye(int x, int y, int step) {
  constexpr std::pair<PointerSpot, PointerSpot> kLashes[] = {{{14, 14}, {13, 11}}, {{17, 14}, {17, 11}},
                                                             {{20, 14}, {21, 11}}};
  for (const auto& [root, tip] : kLashes)
    if (InPointerStroke(x, y, root, tip, 0.5f)) return PointerInk::Detail;
  if (step == kPointerSteps - 1) return y == 18 && x >= 12 && x <= 22 ? PointerInk::Detail : PointerInk::None;
  if (InPointerDisc(x, y, {17, 18}, 0.9f)) return PointerInk::Detail;
  if (InPointerDisc(x, y, {17, 18}, 2.2f)) return PointerInk::Accent;
  return InPointerDisc(x, y, {17, 21.2f}, 6.4f) && InPointerDisc(x, y, {17, 14.8f}, 6.4f) ? PointerInk::Fill
                                                                                       : PointerInk::None;
}

using PointerShape = PointerInk (*)(int x, int y, int step);
constexpr PointerShape kPointerShapes[] = {PointerArrow, PointerHand,   PointerGear,
                                           PointerExit,  PointerBubble, PointerEye};

PointerInk PointerInkAt(int x, int y) {
  const int cellX = x % kPointerCell, cellY = y % kPointerCell;
  return kPointerShapes[y / kPointerCell](cellX, cellY, x / kPointerCell);
}

}  // namespace

std::vector<std::uint8_t> PointerPicture() {
  constexpr int shapes = static_cast<int>(std::size(kPointerShapes));
  return DemoBitmap(kPointerCell * kPointerSteps, kPointerCell * shapes, [](int x, int y) {
    switch (PointerInkAt(x, y)) {
      case PointerInk::Fill: return DemoRgb{250, 236, 196};
      case PointerInk::Accent: return DemoRgb{226, 168, 48};
      case PointerInk::Detail: return DemoRgb{70, 44, 24};
      case PointerInk::None: break;
    }
    // The outline: a pixel of the same cell beside ink.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx / kPointerCell != x / kPointerCell || ny / kPointerCell != y / kPointerCell)
          continue;
        if (PointerInkAt(nx, ny) != PointerInk::None) return DemoRgb{36, 24, 12};
      }
    return DemoRgb{0, 0, 255};
  });
}

}  // namespace demo
