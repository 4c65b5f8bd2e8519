// A vertical wall piece, 100 units high, standing on one edge of a terrain outline.
#pragma once

#include <cstdint>

#include "game/world/oriented_box.h"

namespace game {

struct WallPiece {
  std::int32_t index = 0;  // position in the piece list
  Plane plane;
  Point3 start{};
  Point3 end{};

  static constexpr float kHeight = 100.0f;

  // Where origin + t direction (0 < t <= 1) passes through the piece between its ends and
  // within its height above the lower end; out receives t even when the answer is no.
  bool Hit(const Point3& origin, const Point3& direction, float* out) const;
};

}  // namespace game
