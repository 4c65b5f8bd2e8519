#include <gtest/gtest.h>

#include <cmath>

#include "scene_fixture.h"

namespace {

using scene_test::nodeOf;
using scene_test::Scene;

TEST_F(Scene, CameraLensAndClipDistances) {
  const QxNodeHandle camera = QxCameraCreate(0, 1.5f, 35.0f, 0.86f, 0.5f, 800.0f);
  const QxCameraPayload* payload = QxNodeCamera(nodeOf(camera));
  ASSERT_NE(payload, nullptr);
  EXPECT_FLOAT_EQ(payload->aspect, 1.5f);
  EXPECT_FLOAT_EQ(payload->nearZ, 0.5f);  // kept on the hardware path
  EXPECT_FLOAT_EQ(payload->farZ, 800.0f);
  const float expectedFov = 2.0f * std::atan(0.86f / (2.0f * 35.0f * 0.03937008f)) * 57.295826f;
  EXPECT_NEAR(QxCameraGetFieldOfView(camera), expectedFov, 1e-4f);
  EXPECT_NEAR(payload->projection[10], 800.0f / (0.5f - 800.0f), 1e-6f);
  EXPECT_FLOAT_EQ(payload->planes[0][0], 0.5f);

  QxCameraSetLens(camera, 1.33f, 50.0f, 0.86f);
  EXPECT_NEAR(QxCameraGetFieldOfView(camera), 24.6f, 0.05f);

  // An orthographic camera keeps its kind through the clip setter; the lens setter always
  // builds a perspective projection.
  QxNodeCamera(nodeOf(camera))->projectionKind = 0;
  QxCameraSetClipPlanes(camera, 2.0f, 100.0f);
  EXPECT_FLOAT_EQ(payload->projection[15], 1.0f);
  EXPECT_FLOAT_EQ(payload->planes[4][0], -0.5f);
  QxCameraSetLens(camera, 1.33f, 50.0f, 0.86f);
  EXPECT_FLOAT_EQ(payload->projection[11], -1.0f);
}

TEST_F(Scene, SettersIgnoreNodesOfAnotherType) {
  const QxNodeHandle light = QxLightCreate(0, 2, 0.8f, nullptr);
  const QxNodeHandle camera = QxCameraCreate(0, 1.33f, 50, 0.86f, 2, 5000);
  QxCameraSetLens(light, 1.0f, 10.0f, 1.0f);
  QxCameraSetClipPlanes(light, 9.0f, 10.0f);
  EXPECT_FLOAT_EQ(QxCameraGetFieldOfView(light), -1.0f);
  QxLightSetRange(camera, 1.0f);
  QxLightSetColor(camera, 0, 0, 0);
  QxBoxSetSize(camera, nullptr);
  EXPECT_FLOAT_EQ(QxNodeCamera(nodeOf(camera))->nearZ, 2.0f);
  EXPECT_FLOAT_EQ(QxNodeLight(nodeOf(light))->range, 3000.0f);
}

TEST(SoftwareCamera, NearDistanceNotAboveOneBecomesOneAndConesStartAtZero) {
  scene_test::SoftwareRendering software;
  testing_support::EngineSession engine;
  ASSERT_TRUE(engine.started);
  const QxNodeHandle camera = QxCameraCreate(0, 1.33f, 50, 0.86f, 0.5f, 100.0f);
  EXPECT_FLOAT_EQ(QxNodeCamera(nodeOf(camera))->nearZ, 1.0f);
  QxCameraSetClipPlanes(camera, 1.5f, 100.0f);
  EXPECT_FLOAT_EQ(QxNodeCamera(nodeOf(camera))->nearZ, 1.5f);
  const QxLightPayload* light = QxNodeLight(nodeOf(QxLightCreate(0, 2, 0.8f, nullptr)));
  EXPECT_FLOAT_EQ(light->innerCone, 0.0f);
  EXPECT_FLOAT_EQ(light->outerCone, 0.0f);
}

}  // namespace
