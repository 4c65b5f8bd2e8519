/*
 * Fills one SceneObjectInfo: Init records the node and name and hands back where the next packed
 * name starts, and BuildVertexRecords later reads that node's mesh to fill colours and
 * vertexCount, so Init must run first.
 */
#include "game/world/scene_object_info.h"

#include <cstring>

#include "engine/scene/node.h"
#include "engine/scene/qx_scene.h"

namespace game {

const char* SceneObjectInfo::Init(QxHandle objectNode, const char* objectName) {
  node = objectNode;
  if (!objectName) {
    name.clear();
    return nullptr;
  }
  name = objectName;
  // For "ab\0cd\0" the result points at 'c', three characters on.
  return objectName + std::strlen(objectName) + 1;
}

void SceneObjectInfo::BuildVertexRecords() {
  int count = 0;
  int stride = 0;
  const float* vertices = QxMeshGetVertices(node, &count, nullptr, &stride);
  if (!vertices || count <= 0) return;
  vertexCount = count;
  colours.assign(static_cast<std::size_t>(count), {});
  for (int i = 0; i < count; ++i) {
    const std::uint32_t packed = QxVertexColour(vertices + static_cast<std::ptrdiff_t>(i) * stride);
    colours[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(packed >> 24), static_cast<std::uint8_t>(packed >> 16),
                                            static_cast<std::uint8_t>(packed >> 8), static_cast<std::uint8_t>(packed)};
  }
}

}  // namespace game
