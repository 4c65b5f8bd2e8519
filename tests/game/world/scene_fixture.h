// Field-world tests on the started engine (manual clock) in a scratch working folder, with
// read-outs of node positions and a count of the engine's live nodes.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/pools.h"
#include "engine/core/qx_core.h"
#include "engine/core/qx_unloadable.h"
#include "engine/scene/node.h"
#include "engine/scene/qx_scene.h"
#include "engine_session.h"
#include "temp_folder.h"
#include "tools/formats/camera_path_writer.h"

namespace scene_test {

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.started);
    nodesBefore = g_nodes.live;
  }

  // Writes the camera set as "camera\<name>" and returns that data name.
  std::string writeCameras(const formats::ScFile& file, const std::string& name = "fcamera.sc") {
    const std::string text = formats::cameraPathText(file);
    folder.write("camera/" + name, std::vector<std::uint8_t>(text.begin(), text.end()));
    return "camera\\" + name;
  }

  static std::array<float, 3> worldPosition(QxNodeHandle node) {
    std::array<float, 3> position{};
    QxNodeGetWorldFrame(node, position.data(), nullptr, nullptr);
    return position;
  }
  static std::array<float, 3> forward(QxNodeHandle node) {
    std::array<float, 3> direction{};
    QxNodeGetWorldFrame(node, nullptr, direction.data(), nullptr);
    return direction;
  }
  static QxNodeHandle cameraAt(float x, float y, float z) {
    const QxNodeHandle camera = QxCameraCreate(0, 1.33f, 18.0f, 0.86f, 1.0f, 10000.0f);
    QxNodeTranslate(camera, x, y, z, 0);
    return camera;
  }

  testing_support::EngineSession engine;
  // The fixture's data lacks many of the game's pictures, models and textures: their absence is
  // not what these tests look at, so it is not told.
  const QxOptionalFiles partialData_;
  testing_support::TempFolder folder{true};
  int nodesBefore = 0;
};

}  // namespace scene_test
