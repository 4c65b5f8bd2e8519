// Creature tests: a started engine on the manual clock in a scratch working folder, the
// 3D-hardware value set per test, debug texts captured, and read-outs of engine nodes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/pools.h"
#include "engine/core/qx_unloadable.h"
#include "engine/render/qx_render.h"
#include "engine/scene/node.h"
#include "engine_session.h"
#include "game/flow/game_services.h"
#include "platform/debug_trace.h"
#include "temp_folder.h"
#include "tools/formats/save_bytes.h"

namespace creature_test {

class CreatureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.started);
    platform::setDebugTraceSink([this](const std::string& text) { traces.push_back(text); });
    game::Hardware3DValue = 0;
    nodesBefore = g_nodes.live;
    materialsBefore = g_materials.live;
  }
  void TearDown() override {
    platform::setDebugTraceSink({});
    game::Hardware3DValue = 0;
  }

  // Writes a file below the working folder ("/" separated) and returns its data name.
  std::string write(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
    folder.write(relative, bytes);
    return relative;
  }
  std::string writeText(const std::string& relative, const std::string& text) {
    return write(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
  }

  // Nothing the test made is left in the engine's pools.
  void expectNothingLeft(const std::string& why = {}) const {
    EXPECT_EQ(g_nodes.live, nodesBefore) << why;
    EXPECT_EQ(g_materials.live, materialsBefore) << why;
  }

  testing_support::EngineSession engine;
  // The fixture's data lacks many of the game's pictures, models and textures: their absence is
  // not what these tests look at, so it is not told.
  const QxOptionalFiles partialData_;
  testing_support::TempFolder folder{true};
  std::vector<std::string> traces;
  int nodesBefore = 0;
  int materialsBefore = 0;
};

inline QxNode* nodeOf(QxNodeHandle handle) { return QxNodeResolve(handle); }

inline std::vector<float> verticesOf(QxNodeHandle node) {
  int count = 0;
  const float* vertices = QxMeshGetVertices(node, &count, nullptr, nullptr);
  return vertices ? std::vector<float>(vertices, vertices + count * kQxVertexFloats) : std::vector<float>();
}

inline std::vector<QxHandle> materialsOf(QxNodeHandle node) {
  QxHandle handles[64];
  int count = 64;
  QxMeshListMaterials(node, handles, &count);
  return std::vector<QxHandle>(handles, handles + count);
}

}  // namespace creature_test
