// Scene pieces for the running-world tests, described for the scene writer: meshes placed by
// their vertices, the ground, boxes and key-framed animations.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/formats/scene_writer.h"

namespace world_test {

// A flat square mesh of side `size` centred at (x, y) at height z.
inline formats::SbObject FlatSquare(const std::string& name, float x, float y, float size, float z = 0.0f) {
  formats::SbObject object;
  object.name = name;
  object.materials.push_back({});
  object.texCoords = true;
  const float h = size / 2.0f;
  object.vertices = {{{x - h, y - h, z}, {0.0f, 0.0f}, {}},
                     {{x + h, y - h, z}, {1.0f, 0.0f}, {}},
                     {{x + h, y + h, z}, {1.0f, 1.0f}, {}},
                     {{x - h, y + h, z}, {0.0f, 1.0f}, {}}};
  object.faces = {{0, {0, 1, 2}}, {0, {0, 2, 3}}};
  return object;
}

// The ground: a square of 4,000 units around the origin at height 0.
inline formats::SbObject Ground() { return FlatSquare("terrain01", 0.0f, 0.0f, 4000.0f); }

// A closed box mesh centred at c with half extents h.
inline formats::SbObject BoxMesh(const std::string& name, std::array<float, 3> c, std::array<float, 3> h) {
  formats::SbObject object;
  object.name = name;
  object.materials.push_back({});
  for (int i = 0; i < 8; ++i)
    object.vertices.push_back({{c[0] + ((i & 1) ? h[0] : -h[0]), c[1] + ((i & 2) ? h[1] : -h[1]),
                                c[2] + ((i & 4) ? h[2] : -h[2])},
                               {},
                               {}});
  const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                            {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& f : faces) object.faces.push_back({0, {f[0], f[1], f[2]}});
  return object;
}

// Moves from x = 0 at frame 0 to x = 4 at frame 4.
inline formats::SbAnimation LineAnimation(int playMode, bool bounce, int repeatValue) {
  formats::SbAnimation animation;
  animation.positions = {{0, {0.0f, 0.0f, 0.0f}}, {4, {4.0f, 0.0f, 0.0f}}};
  animation.playMode = playMode;
  animation.bounce = bounce;
  animation.repeatValue = repeatValue;
  return animation;
}

// An animated object: a small square with the animation.
inline formats::SbObject AnimatedSquare(const std::string& name, const formats::SbAnimation& animation) {
  formats::SbObject object = FlatSquare(name, 0.0f, 0.0f, 2.0f);
  object.animation = animation;
  return object;
}

}  // namespace world_test
