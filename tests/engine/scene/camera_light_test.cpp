/*
 * Checks camera and light nodes through the scene fixture. A camera is built from aspect, lens,
 * film and clip distances, and its field of view and projection matrix are derived from these and
 * rebuilt by the setters. Camera, light and box setters leave nodes of another type unchanged.
 * Further tests cover light parameters and spot cones, and fog values stored in the world. On the
 * software renderer, the near distance is raised to at least one and cones are stored as cosines.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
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
  // The lens is scaled by 0.03937008 and the angle turned to degrees. For lens 50 and film 0.86:
  // 0.86 / (2 * 1.9685) = 0.2184, atan gives 0.2150 rad, and doubled that is about 24.64 degrees,
  // as checked below.
  const float expectedFov = 2.0f * std::atan(0.86f / (2.0f * 35.0f * 0.03937008f)) * 57.295826f;
  EXPECT_NEAR(QxCameraGetFieldOfView(camera), expectedFov, 1e-4f);
  // far / (near - far) = 800 / -799.5, about -1.0006.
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
  // Asking a light for its field of view returns -1. The camera's near distance and the light's
  // default range of 3000 stay as they were.
  EXPECT_FLOAT_EQ(QxCameraGetFieldOfView(light), -1.0f);
  QxLightSetRange(camera, 1.0f);
  QxLightSetColor(camera, 0, 0, 0);
  QxBoxSetSize(camera, nullptr);
  EXPECT_FLOAT_EQ(QxNodeCamera(nodeOf(camera))->nearZ, 2.0f);
  EXPECT_FLOAT_EQ(QxNodeLight(nodeOf(light))->range, 3000.0f);
}

TEST_F(Scene, FieldOfViewAndProjectionKind) {
  const QxNodeHandle camera = QxCameraCreate(0, 1.33f, 50, 0.86f, 2, 5000);
  // The film of 0.86 is kept and the lens is derived: 0.86 / (2 * tan 22.5) = 1.038, divided by
  // 0.03937008 gives 26.37.
  QxCameraSetFieldOfView(camera, 1.5f, 45.0f);
  const QxCameraPayload* payload = QxNodeCamera(nodeOf(camera));
  EXPECT_NEAR(payload->lens, 26.37f, 0.01f);
  EXPECT_FLOAT_EQ(payload->film, 0.86f);
  EXPECT_FLOAT_EQ(payload->aspect, 1.5f);
  EXPECT_FLOAT_EQ(QxCameraGetFieldOfView(camera), 45.0f);
  EXPECT_FLOAT_EQ(payload->projection[11], -1.0f);  // perspective

  QxCameraSetProjectionKind(camera, 2);
  EXPECT_EQ(payload->projectionKind, 2);
  // With orthographic width 1, the scale entry is 2 / 1 = 2.
  EXPECT_FLOAT_EQ(payload->projection[0], 2.0f);  // 2 / orthographic width 1
  EXPECT_FLOAT_EQ(payload->projection[15], 1.0f);
  QxCameraSetFieldOfView(camera, 1.5f, 60.0f);  // perspective whatever the kind
  EXPECT_FLOAT_EQ(payload->projection[11], -1.0f);
  QxCameraSetProjectionKind(camera, 1);
  // Kind 1 gives a perspective matrix again, so [15] is 0.
  EXPECT_FLOAT_EQ(payload->projection[15], 0.0f);

  QxCameraSetFieldOfView(QxLightCreate(0, 2, 1, nullptr), 1.0f, 10.0f);  // not a camera: nothing
}

TEST_F(Scene, LightParametersAndConesInDegrees) {
  const float colour[3] = {0.25f, 0.5f, 0.75f};
  const QxNodeHandle light = QxLightCreate(0, 3, 0.6f, colour);
  float intensity = 0, rgb[3] = {}, range = 0;
  QxLightGetParams(light, &intensity, rgb, &range);
  EXPECT_FLOAT_EQ(intensity, 0.6f);
  EXPECT_FLOAT_EQ(rgb[2], 0.75f);
  EXPECT_FLOAT_EQ(range, 3000.0f);
  // Null outputs are skipped, not written.
  QxLightGetParams(light, nullptr, nullptr, nullptr);

  // On this renderer, the cone angles are stored as given, in degrees.
  QxLightSetSpotCone(light, 60, 90, 2);
  const QxLightPayload* payload = QxNodeLight(nodeOf(light));
  EXPECT_FLOAT_EQ(payload->innerCone, 60.0f);
  EXPECT_FLOAT_EQ(payload->outerCone, 90.0f);
  EXPECT_FLOAT_EQ(payload->falloff, 2.0f);

  intensity = -1.0f;
  // For a box, nothing is written, so the sentinel -1 survives.
  QxLightGetParams(QxBoxCreate(0, nullptr), &intensity, nullptr, nullptr);
  EXPECT_FLOAT_EQ(intensity, -1.0f);
}

TEST_F(Scene, FogSettingsAreStoredInTheWorld) {
  QxWorldSetFogRange(10.0f, 80.0f);
  QxWorldSetFogColor(0.5f, 0.25f, 1.0f);
  QxWorldSetFogIntensity(0.5f);
  EXPECT_FLOAT_EQ(g_world->fogStart, 10.0f);
  EXPECT_FLOAT_EQ(g_world->fogEnd, 80.0f);
  EXPECT_FLOAT_EQ(g_world->fogColour[1], 0.25f);
  EXPECT_FLOAT_EQ(g_world->fogFactor, 0.5f);
  // Setting range, colour and intensity does not turn fog on; only QxWorldEnableFog does.
  EXPECT_EQ(g_world->fogOn, 0);
  QxWorldEnableFog(1);
  EXPECT_EQ(g_world->fogOn, 1);
}

TEST(SoftwareCamera, NearDistanceNotAboveOneBecomesOneAndConesStartAtZero) {
  scene_test::SoftwareRendering software;
  testing_support::EngineSession engine;
  ASSERT_TRUE(engine.started);
  const QxNodeHandle camera = QxCameraCreate(0, 1.33f, 50, 0.86f, 0.5f, 100.0f);
  // A near distance of 0.5 is raised to 1, while 1.5 below is kept.
  EXPECT_FLOAT_EQ(QxNodeCamera(nodeOf(camera))->nearZ, 1.0f);
  QxCameraSetClipPlanes(camera, 1.5f, 100.0f);
  EXPECT_FLOAT_EQ(QxNodeCamera(nodeOf(camera))->nearZ, 1.5f);
  const QxLightPayload* light = QxNodeLight(nodeOf(QxLightCreate(0, 2, 0.8f, nullptr)));
  EXPECT_FLOAT_EQ(light->innerCone, 0.0f);
  EXPECT_FLOAT_EQ(light->outerCone, 0.0f);
  // The software path keeps the cosines of the half angles.
  QxNodeHandle spot = QxLightCreate(0, 3, 1, nullptr);
  QxLightSetSpotCone(spot, 60, 90, 1);
  // The half angles are 30 and 45 degrees: cos 30 = 0.866 and cos 45 = 0.707.
  EXPECT_NEAR(QxNodeLight(nodeOf(spot))->innerCone, 0.866f, 1e-3f);
  EXPECT_NEAR(QxNodeLight(nodeOf(spot))->outerCone, 0.707f, 1e-3f);
}

}  // namespace
