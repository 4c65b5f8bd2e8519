// A started engine on the 3D device with a camera at the origin looking down -z through the
// current viewport, mesh builders, and the device's call record.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/qx_render.h"
#include "engine/scene/scene_fixture.h"
#include "platform/device3d.h"
#include "platform/device3d_states.h"

namespace hw_test {

using scene_test::nodeOf;
using Calls = std::vector<const platform::DeviceCall*>;

// A two-sided triangle record.
inline std::vector<std::int32_t> twoSided(std::int32_t material, std::int32_t a, std::int32_t b, std::int32_t c) {
  return {kQxPrimitiveTriangle, material, 1, a, b, c};
}

class HwScene : public scene_test::Scene {
 protected:
  void SetUp() override {
    Scene::SetUp();
    camera = QxCameraCreate(0, 1.33f, 50.0f, 0.86f, 1.0f, 1000.0f);
    QxViewportSetCamera(0, camera);
    device().log().start();
  }
  platform::Device3D& device() { return *g_world->device; }
  // A mesh of `count` vertices on a unit grid row at z = -10 (x = 0, 0.1, 0.2, ...; y
  // alternating 0 and 0.1), drawing every primitive.
  QxNodeHandle mesh(const std::vector<std::vector<std::int32_t>>& primitives, int count = 4) {
    scene_test::MeshShape shape;
    shape.frames.resize(1);
    for (int i = 0; i < count; ++i)
      shape.frames[0].push_back({0.1f * static_cast<float>(i % 8) - 0.4f, 0.1f * static_cast<float>(i % 2), -10.0f});
    shape.primitives = primitives;
    const QxNodeHandle node = scene_test::createMesh(shape);
    QxMeshPayload* payload = QxNodeMesh(nodeOf(node));
    payload->drawLimit = payload->primitiveCount;
    return node;
  }
  // Renders the current viewport with the record cleared first; the draws it made.
  Calls render() {
    device().log().clear();
    QxViewportRender(0, 1, 1);
    return device().log().draws();
  }
  QxNodeHandle camera = 0;
};

}  // namespace hw_test
