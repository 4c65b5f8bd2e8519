// What the scene manager keeps of one world object: its node, its name and the colours of its
// vertices, split into channels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/qx_core.h"

namespace game {

struct SceneVertexColour {
  std::uint8_t alpha = 0;
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

class SceneObjectInfo {
 public:
  // Stores the node and copies the zero-terminated name (an empty name for null). Returns the
  // position just past the name's terminator, so that packed names can be walked; null for a
  // null name.
  const char* Init(QxHandle node, const char* name);
  // Takes the node's current vertex array and keeps one colour record per vertex, split from
  // its packed 0xAARRGGBB colour; nothing when the node has no vertices.
  void BuildVertexRecords();

  QxHandle node = 0;
  std::vector<SceneVertexColour> colours;
  int vertexCount = 0;
  std::string name;
};

}  // namespace game
