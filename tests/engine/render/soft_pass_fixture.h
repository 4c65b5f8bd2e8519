// A started software-path engine with a camera on the current viewport, and quads to draw.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/render/qx_render.h"
#include "engine/render/soft_pass.h"
#include "engine/render/viewport.h"
#include "engine/scene/node.h"
#include "engine/scene/qx_scene.h"
#include "engine_session.h"

namespace soft_pass_test {

// Software rendering for the lifetime of the object (select before the engine starts).
struct SoftwareRendering {
  SoftwareRendering() { QxEngineSelectRenderer(0); }
  ~SoftwareRendering() { QxEngineSelectRenderer(1); }
};

// The camera sits at the origin looking down -z with a 90-degree horizontal view.
class SoftPass : public ::testing::Test {
 public:
  // A square of side 2 x half centred on (x, y, z) facing +z (corners anticlockwise seen
  // from the camera); reversed lists them the other way round.
  static QxNodeHandle Quad(float x, float y, float z, float half, bool reversed = false, int twoSided = 0);

 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.started);
    camera = QxCameraCreate(0, 640.0f / 480.0f, 50.0f, 0.86f, 1.0f, 1000.0f);
    QxCameraSetFieldOfView(camera, 640.0f / 480.0f, 90.0f);
    QxViewportSetCamera(0, camera);
    QxViewportSetBackground(0, 0.0f, 0.0f, 1.0f);
    background = g_world->currentViewport->packedBackground;
  }

  static void Render(int clearColour = 1, int clearDepth = 1) {
    QxSwRenderViewport(g_world->currentViewport, clearColour, clearDepth);
  }
  static std::uint32_t Pixel(int x, int y) { return g_world->back->pixelAt(x, y); }
  static int CountRow(int y, std::uint32_t not_) {
    int count = 0;
    for (int x = 0; x < 640; ++x) count += Pixel(x, y) != not_;
    return count;
  }

  SoftwareRendering software;
  testing_support::EngineSession engine;
  QxNodeHandle camera = 0;
  std::uint32_t background = 0;
};

inline QxNodeHandle SoftPass::Quad(float x, float y, float z, float half, bool reversed, int twoSided) {
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  std::vector<float> vertices;
  for (const auto& c : corners) {
    const float vertex[8] = {x + c[0] * half, y + c[1] * half, z, 0, 0, 1, (c[0] + 1) / 2, (1 - c[1]) / 2};
    vertices.insert(vertices.end(), vertex, vertex + 8);
  }
  std::vector<std::int32_t> words = {1, 0, twoSided, 0, 1, 2, 1, 0, twoSided, 0, 2, 3};
  if (reversed) {
    std::swap(words[4], words[5]);
    std::swap(words[10], words[11]);
  }
  QxNodeBegin(QX_NODE_MESH);
  const QxNodeHandle node = QxNodeCreate(0);
  QxMeshAppendGeometry(node, vertices.data(), 4, words.data(), static_cast<int>(words.size()), 2, 1);
  QxMeshUpdateBounds(node);
  return node;
}

}  // namespace soft_pass_test
