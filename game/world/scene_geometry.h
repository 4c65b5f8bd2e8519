// What a scene file gives for one object's node before it is built: shared by the text and
// binary readers and the node builder of SceneData.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace game {

struct SceneObjectGeometry {
  struct Face {
    std::int32_t material = 0;  // index into the object's materials; -1 means 0
    std::array<std::int32_t, 3> corners{};
  };
  std::vector<float> vertices;  // 8 floats each: position, colour (0 without), u, v
  std::vector<Face> faces;
  bool hasMatrix = false;
  std::array<float, 12> matrix{};
  // Text files size a billboard by its first four vertices and create every material of a
  // mesh; binary files size it by its first material and create only materials without frames.
  bool textForm = false;
};

constexpr int kSceneVertexFloats = 8;

}  // namespace game
