// The anchor scene the rasteriser benchmarks share: 2000 triangles of about 300 pixels each
// (equilateral-ish, radius 15.2) at random places on a 640 x 480 screen from a fixed seed,
// each with a random depth, light level per corner and texture placement.
#pragma once

#include <array>
#include <cmath>
#include <vector>

#include "platform/random.h"

namespace anchor {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kTextureSide = 256;

struct Corner {
  float x = 0, y = 0;  // screen pixels
  int depth = 0;       // 1000..60000 of 65535
  int shade = 0;       // light level 60..255
  float u = 0, v = 0;  // texture coordinates, the texture once per 1.0
};
using Triangle = std::array<Corner, 3>;

inline std::vector<Triangle> triangles() {
  constexpr int kCount = 2000;
  constexpr float kRadius = 15.2f;  // an equilateral triangle of this radius covers 300 pixels
  platform::srand(2024);
  const auto random = [](float low, float high) { return low + (high - low) * platform::rand() / 32767.0f; };
  std::vector<Triangle> scene;
  for (int i = 0; i < kCount; ++i) {
    const float cx = random(0, kWidth), cy = random(0, kHeight), turn = random(0, 6.2831853f);
    const int depth = static_cast<int>(random(1000, 60000));
    const float u = random(0, 4), v = random(0, 4);
    Triangle triangle;
    for (int k = 0; k < 3; ++k) {
      const float angle = turn + k * 2.0943951f * random(0.85f, 1.15f);
      Corner& corner = triangle[static_cast<std::size_t>(k)];
      corner.x = cx + kRadius * std::cos(angle);
      corner.y = cy + kRadius * std::sin(angle);
      corner.shade = static_cast<int>(random(60, 255));
      corner.depth = depth + static_cast<int>(random(-500, 500));
      corner.u = u + (corner.x - cx) / 64;
      corner.v = v + (corner.y - cy) / 64;
    }
    scene.push_back(triangle);
  }
  return scene;
}

// The pixels the scene's triangles cover, summed.
inline double coveredPixels(const std::vector<Triangle>& scene) {
  double area = 0;
  for (const Triangle& t : scene)
    area += std::abs(static_cast<double>(t[1].x - t[0].x) * (t[2].y - t[0].y) -
                     static_cast<double>(t[2].x - t[0].x) * (t[1].y - t[0].y)) /
            2;
  return area;
}

}  // namespace anchor
