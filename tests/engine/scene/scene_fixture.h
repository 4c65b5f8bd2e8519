// A started engine for scene tests, and a mesh builder that fills a mesh payload the way a
// model loader does.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/pools.h"
#include "engine/render/material.h"
#include "engine/scene/node.h"
#include "engine/scene/qx_scene.h"
#include "engine_session.h"

namespace scene_test {

class Scene : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine.started); }
  testing_support::EngineSession engine;
};

// Software rendering for the lifetime of the object (select before the engine starts).
struct SoftwareRendering {
  SoftwareRendering() { QxEngineSelectRenderer(0); }
  ~SoftwareRendering() { QxEngineSelectRenderer(1); }
};

using Position = std::array<float, 3>;

// A triangle record: {1, material, two-sided 0, a, b, c}.
inline std::vector<std::int32_t> triangle(std::int32_t material, std::int32_t a, std::int32_t b, std::int32_t c) {
  return {kQxPrimitiveTriangle, material, 0, a, b, c};
}

struct MeshShape {
  std::vector<std::vector<Position>> frames;  // one position list per frame, all of one length
  std::vector<std::vector<std::int32_t>> primitives;
  int capacity = 0;  // vertices per frame the array has room for; 0 = exactly the vertex count
};

// Begins a mesh node, fills its payload like a loader and creates it under parent.
inline QxNodeHandle createMesh(const MeshShape& shape, QxNodeHandle parent = 0) {
  QxNodeBegin(QX_NODE_MESH);
  QxMeshPayload* mesh = QxNodeMesh(g_nodeUnderConstruction);
  if (!mesh) return 0;
  const int count = shape.frames.empty() ? 0 : static_cast<int>(shape.frames[0].size());
  mesh->frameCount = static_cast<int>(shape.frames.size());
  mesh->vertexCount = count;
  mesh->capacity = shape.capacity ? shape.capacity : count;
  mesh->vertices.assign(static_cast<std::size_t>(mesh->capacity * mesh->frameCount * kQxVertexFloats), 0.0f);
  for (int frame = 0; frame < mesh->frameCount; ++frame)
    for (int i = 0; i < count; ++i)
      for (int axis = 0; axis < 3; ++axis)
        mesh->frameVertices(frame)[i * kQxVertexFloats + axis] =
            shape.frames[static_cast<std::size_t>(frame)][static_cast<std::size_t>(i)][static_cast<std::size_t>(axis)];
  for (const auto& record : shape.primitives) {
    mesh->primitives.insert(mesh->primitives.end(), record.begin(), record.end());
    ++mesh->primitiveCount;
  }
  mesh->listLength = static_cast<int>(mesh->primitives.size());
  return QxNodeCreate(parent);
}

inline QxNode* nodeOf(QxNodeHandle handle) { return QxNodeLookup(handle); }

// A material in the pool with a diffuse colour, the way the material creators leave one.
inline QxHandle makeMaterial(float r = 1.0f, float g = 1.0f, float b = 1.0f) {
  const int slot = g_materials.freeSlot();
  auto* material = new QxMaterial;
  material->slot = slot;
  material->diffuse[0] = r;
  material->diffuse[1] = g;
  material->diffuse[2] = b;
  g_materials.put(slot, material);
  return static_cast<QxHandle>(slot) | kQxKindMaterial;
}

inline bool materialExists(QxHandle material) { return QxMaterialLookup(material) != nullptr; }

// A created mesh without vertices or primitives: appending gives it the dynamic arrays.
inline QxNodeHandle emptyMesh(std::uint32_t flags = 0) {
  QxNodeBegin(QX_NODE_MESH);
  QxMeshSetFlags(0, flags);
  return QxNodeCreate(0);
}

}  // namespace scene_test
