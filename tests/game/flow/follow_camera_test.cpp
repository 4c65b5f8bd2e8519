#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/qx_core.h"
#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"
#include "engine_session.h"
#include "game/flow/follow_camera.h"
#include "game/world/terrain_boundary.h"

namespace {

using game::FollowCamera;

constexpr float kCamDegrees = 3.14159265f / 180.0f;

// A headless engine, a box standing at (50, 50, 10) facing +x, and a follow camera on it.
class FollowCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.started);
    leader = QxBoxCreate(0, nullptr);
    const float position[3] = {50, 50, 10}, forward[3] = {1, 0, 0}, up[3] = {0, 0, 1};
    QxNodeMatrixFromPlacement(leader, position, forward, up);
    camera.emplace();
    camera->SetupView(65.0f, 1.3333334f, 10.0f, 7500.0f);
    camera->followedNode = leader;
  }

  float EyeToTarget() const {
    float eye[3];
    camera->GetEyeAndDirection(eye, nullptr);
    const auto& target = camera->Target();
    return std::hypot(eye[0] - target[0], eye[1] - target[1], eye[2] - target[2]);
  }

  testing_support::EngineSession session;
  QxHandle leader = 0;
  std::optional<FollowCamera> camera;
};

TEST_F(FollowCameraTest, DistanceFollowsTheElevationWithinItsLimits) {
  // Level: 85 units behind, looking at the target.
  camera->Update();
  EXPECT_NEAR(camera->Distance(), 85.0f, 1e-3f);
  EXPECT_NEAR(EyeToTarget(), 85.0f, 1e-2f);
  float eye[3], back[3];
  camera->GetEyeAndDirection(eye, back);
  EXPECT_NEAR(back[0], 1.0f, 1e-4f);  // the eye stands at +x, so the view runs along -x

  // 60 px up: -15 degrees, the lowest.
  camera->OnMouseMove(320, 180);
  camera->Update();
  EXPECT_NEAR(camera->Elevation(), FollowCamera::kMinElevation, 1e-5f);
  EXPECT_NEAR(camera->Distance(), 35.0f, 1e-3f);
  camera->OnMouseMove(320, 170);  // further up is held at the limit
  EXPECT_NEAR(camera->Elevation(), FollowCamera::kMinElevation, 1e-5f);

  // Down past the wrap at 400, far enough to pass 60 degrees: held at 60, distance 25.
  camera->OnMouseMove(320, 400);
  camera->OnMouseMove(320, 401);
  EXPECT_EQ(camera->MouseReferenceY(), 40);
  camera->OnMouseMove(320, 390);
  camera->Update();
  EXPECT_NEAR(camera->Elevation(), FollowCamera::kMaxElevation, 1e-5f);
  EXPECT_NEAR(camera->Distance(), 25.0f, 1e-3f);
  EXPECT_NEAR(EyeToTarget(), 25.0f, 1e-2f);
}

TEST_F(FollowCameraTest, MouseBeyondTheRangeJumpsToTheOtherEndAndCountsFromThere) {
  camera->Update();
  const float yaw = camera->Yaw();
  camera->OnMouseMove(501, 240);
  int x = 0, y = 0;
  QxMouseGetPosition(&x, &y);
  EXPECT_EQ(camera->MouseReferenceX(), 40);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 240);
  camera->Update();
  EXPECT_NEAR(camera->Yaw(), yaw - 181.0f * 360.0f / 2000.0f * kCamDegrees, 1e-4f);

  // The next move counts from 40; the leader turned with the camera.
  camera->OnMouseMove(50, 240);
  camera->Update();
  EXPECT_NEAR(camera->Yaw(), yaw - 191.0f * 0.18f * kCamDegrees, 1e-4f);
  float forward[3];
  QxNodeGetWorldFrame(leader, nullptr, forward, nullptr);
  EXPECT_NEAR(std::atan2(forward[1], forward[0]), -191.0f * 0.18f * kCamDegrees, 1e-3f);
}

TEST_F(FollowCameraTest, YawLimitClampsTheAccumulatedTurnUnlessItIs180OrMore) {
  struct Case {
    float limit;
    float expectedDegrees;
  };
  for (const Case c : {Case{10.0f, 10.0f}, Case{180.0f, 460 * 0.18f}, Case{400.0f, 460 * 0.18f}}) {
    SCOPED_TRACE(c.limit);
    camera->OnMouseMove(40, 240);
    camera->SetYawLimit(c.limit);
    camera->Update();
    const float yaw = camera->Yaw();
    camera->OnMouseMove(500, 240);
    camera->Update();
    EXPECT_NEAR(yaw - camera->Yaw(), c.expectedDegrees * kCamDegrees, 1e-4f);
  }
}

TEST_F(FollowCameraTest, AMoveTheLimitCutsToNothingClearsThePendingTurn) {
  camera->SetYawLimit(90.0f);
  camera->Update();
  const float yaw = camera->Yaw();
  // From 320: +32.4 and +0.18 degrees (501 wraps to 40), +57.42 up to the limit, then two
  // moves that the limit cuts to nothing; the last one is what the update applies.
  for (const int x : {500, 501, 500, 501, 500}) camera->OnMouseMove(x, 240);
  camera->Update();
  EXPECT_FLOAT_EQ(camera->Yaw(), yaw);
}

TEST_F(FollowCameraTest, WallPullsTheEyeInAndTheLeaderAlphaSeesThePlacedEye) {
  game::TerrainBoundary walls;
  walls.Build({{{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}}});
  camera->boundary = &walls;
  camera->Update();
  // The eye would stand at x = 135, beyond the wall at x = 100: it stops the near distance short.
  float eye[3];
  camera->GetEyeAndDirection(eye, nullptr);
  EXPECT_NEAR(eye[0], 90.0f, 1e-3f);
  EXPECT_NEAR(camera->Distance(), 85.0f, 1e-3f);
  EXPECT_NEAR(camera->EffectiveDistance(), 40.0f, 1e-3f);
  EXPECT_NEAR(EyeToTarget(), camera->EffectiveDistance(), 1e-3f);
  EXPECT_FLOAT_EQ(camera->GetLeaderAlpha(), 1.0f);
}

TEST_F(FollowCameraTest, LeaderAlphaFadesContinuouslyBetween10And20) {
  struct Case {
    float distance, alpha;
  };
  for (const Case c : {Case{5, 0.5f}, Case{10, 0.5f}, Case{15, 0.75f}, Case{20, 1.0f}, Case{20.5f, 1.0f}}) {
    camera->PlaceAtTarget(c.distance);
    EXPECT_FLOAT_EQ(camera->GetLeaderAlpha(), c.alpha) << c.distance;
  }
}

TEST_F(FollowCameraTest, FollowNeedsAFollowedNode) {
  camera->followedNode = 0;
  camera->Follow(30.0f, 0.2f, 5.0f);
  ASSERT_EQ(session.boxes.boxes.size(), 1u);
  EXPECT_EQ(session.boxes.boxes[0].text, "Man Node ID Error!");
  EXPECT_FLOAT_EQ(camera->viewAngles[1], 0.0f);

  // With the node (at x = 50 facing +x): the target lies the radius ahead of it, raised by the
  // height offset, and the eye stands behind the node looking along its facing.
  camera->followedNode = leader;
  camera->Follow(30.0f, 0.0f, 5.0f);
  EXPECT_NEAR(camera->Target()[0], 80.0f, 1e-3f);
  EXPECT_NEAR(camera->Target()[1], 50.0f, 1e-3f);
  EXPECT_NEAR(camera->Target()[2], 15.0f, 1e-3f);
  camera->Update();
  float eye[3], back[3];
  camera->GetEyeAndDirection(eye, back);
  EXPECT_NEAR(eye[0], 80.0f - 85.0f, 1e-2f);
  EXPECT_NEAR(eye[1], 50.0f, 1e-2f);
  EXPECT_NEAR(back[0], -1.0f, 1e-4f);  // the view runs along +x

  // A level distance from PlaceAtTarget scales the whole elevation curve.
  camera->PlaceAtTarget(170.0f);
  camera->Update();
  EXPECT_NEAR(camera->Distance(), 170.0f, 1e-3f);
  camera->SetElevation(FollowCamera::kMaxElevation + 1.0f);
  camera->Update();
  EXPECT_NEAR(camera->Elevation(), FollowCamera::kMaxElevation, 1e-6f);
  EXPECT_NEAR(camera->Distance(), 50.0f, 1e-3f);
}

TEST_F(FollowCameraTest, ScreenToWorldLiesUnderThePixel) {
  camera->Update();
  float eye[3];
  camera->GetEyeAndDirection(eye, nullptr);
  for (const auto& pixel : {std::pair{320, 240}, std::pair{100, 400}, std::pair{600, 30}}) {
    float point[3];
    camera->ScreenToWorld(pixel.first, pixel.second, point);
    // Twice as far along the same ray, so that the point lies between the clip planes.
    const float far[3] = {2 * point[0] - eye[0], 2 * point[1] - eye[1], 2 * point[2] - eye[2]};
    float screen[2];
    ASSERT_EQ(QxViewportProject(0, far, screen, 2, 0), 1);
    EXPECT_NEAR(screen[0], static_cast<float>(pixel.first), 0.5f);
    EXPECT_NEAR(screen[1], static_cast<float>(pixel.second), 0.5f);
  }
}

TEST_F(FollowCameraTest, SwingEndsFiftyBackFromTheObjectAndReturns) {
  camera->Update();
  float before[3];
  camera->GetEyeAndDirection(before, nullptr);
  const QxHandle object = QxBoxCreate(0, nullptr);
  const float position[3] = {200, 0, 0}, forward[3] = {0, 1, 0}, up[3] = {0, 0, 1};
  QxNodeMatrixFromPlacement(object, position, forward, up);

  camera->SetSwingTicks(10);
  camera->StartSwing(object, 0);
  ASSERT_TRUE(camera->InSwing());
  camera->OnMouseMove(500, 100);  // ignored while swinging
  EXPECT_EQ(camera->MouseReferenceX(), 320);
  int steps = 0;
  while (camera->StepSwing(1) == 0 && steps < 100) ++steps;
  EXPECT_EQ(steps, 10);

  // The object faced +y; turned by 100 degrees its view runs along (-sin 100, cos 100).
  const float viewX = -std::sin(100 * kCamDegrees), viewY = std::cos(100 * kCamDegrees);
  float centre[3], eye[3], back[3];
  QxNodeGetWorldBox(object, centre, nullptr, nullptr);
  camera->GetEyeAndDirection(eye, back);
  EXPECT_NEAR(eye[0], centre[0] - 50 * viewX, 1e-2f);
  EXPECT_NEAR(eye[1], centre[1] - 50 * viewY, 1e-2f);
  EXPECT_NEAR(eye[2], centre[2], 1e-2f);
  EXPECT_NEAR(back[0], -viewX, 1e-4f);
  EXPECT_NEAR(back[1], -viewY, 1e-4f);

  camera->ReverseSwing();
  while (camera->StepSwing(5) == 0) {
  }
  camera->GetEyeAndDirection(eye, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(eye[i], before[i], 1e-2f);
  camera->ResetMouse();
  EXPECT_FALSE(camera->InSwing());
}

}  // namespace
