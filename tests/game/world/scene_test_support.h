// Scene-file tests: the headless engine, a working folder for the files, the 3D-hardware value
// set per test, captured debug texts and a look at the engine side of loaded objects.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/pools.h"
#include "engine/core/qx_unloadable.h"
#include "engine/scene/node.h"
#include "engine_session.h"
#include "game/flow/game_services.h"
#include "game/world/scene_data.h"
#include "platform/debug_trace.h"
#include "temp_folder.h"

namespace scene_testing {

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    platform::setDebugTraceSink([this](const std::string& text) { traces.push_back(text); });
  }
  ~SceneTest() override {
    game::Hardware3DValue = 0;
    platform::setDebugTraceSink({});
  }

  std::unique_ptr<game::SceneData> LoadText(const std::string& text, const std::string& name = "test.sbs") {
    folder.write("scenes/" + name, std::vector<std::uint8_t>(text.begin(), text.end()));
    return std::make_unique<game::SceneData>(".\\scenes\\", name);
  }
  std::unique_ptr<game::SceneData> LoadBinary(const std::vector<std::uint8_t>& bytes,
                                              const std::string& name = "test.sb") {
    folder.write("scenes/" + name, bytes);
    return std::make_unique<game::SceneData>(".\\scenes\\", name);
  }

  bool Traced(const std::string& part) const {
    for (const std::string& text : traces)
      if (text.find(part) != std::string::npos) return true;
    return false;
  }

  testing_support::EngineSession session;
  // The fixture's data lacks many of the game's pictures, models and textures: their absence is
  // not what these tests look at, so it is not told.
  const QxOptionalFiles partialData_;
  testing_support::TempFolder folder{true};
  std::vector<std::string> traces;
};

inline const QxNode& NodeOf(QxHandle handle) {
  static const QxNode none;
  const QxNode* node = handle ? QxNodeLookup(handle) : nullptr;
  return node ? *node : none;
}

inline std::vector<float> LocalMatrix(QxHandle node) {
  std::vector<float> matrix(12);
  QxNodeGetMatrix(node, matrix.data(), 1);
  return matrix;
}

// A matrix that is the identity turned about z by a quarter and moved.
inline std::vector<float> Placed(float x, float y, float z) { return {0, 1, 0, -1, 0, 0, 0, 0, 1, x, y, z}; }

}  // namespace scene_testing
