/*
 * Tests CFCameras, which plays keyed cameras from a camera file. SceneCameraTest writes the file,
 * puts a view camera at the origin on viewport 0, and builds a field society whose Cameras() must
 * be a CFCameras. A play takes over viewport 0 and the society's camera node. Update and PlayFrame
 * advance its frame, and the play's end or Stop hands the view camera back. The damped moves,
 * turns, follow and glide act on the view camera itself, and a CFCameras built straight from a
 * path has no view camera to act on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/qx_render.h"
#include "game/components/society_ext.h"
#include "game/world/fcameras.h"
#include "scene_fixture.h"

namespace {

using game::CFCameras;
using game::CSocietyExt;

// Position keys run from (0, 0, 0) at frame 0 to (10 × lastFrame, 0, 0) at lastFrame, aimed at (0,
// 100, 0). With lastFrame 10, frame 5 lies at x = 50.
formats::ScCamera SlidingCamera(const char* name, int lastFrame) {
  formats::ScCamera camera;
  camera.name = name;
  camera.position = {0, 0, 0};
  camera.target = {0, 100, 0};
  camera.positionTrack.keys = {{0, {0, 0, 0}}, {lastFrame, {static_cast<float>(lastFrame) * 10.0f, 0, 0}}};
  return camera;
}

class SceneCameraTest : public scene_test::SceneTest {
 protected:
  // The field society on a view camera at the origin, with the cameras of the file.
  void makeSociety(const formats::ScFile& file) {
    writeCameras(file);
    viewCamera = cameraAt(0, 0, 0);
    QxViewportSetCamera(0, viewCamera);
    society = std::make_unique<CSocietyExt>(viewCamera, game::FieldSceneCamerasMaker());
    cameras = dynamic_cast<CFCameras*>(society->Cameras());
    ASSERT_NE(cameras, nullptr);
  }

  QxNodeHandle viewCamera = 0;
  std::unique_ptr<CSocietyExt> society;
  CFCameras* cameras = nullptr;
};

TEST_F(SceneCameraTest, RefusedPlays) {
  formats::ScFile file;
  file.cameras = {SlidingCamera("Camera01", 10)};
  makeSociety(file);
  EXPECT_EQ(cameras->PlayCamera(1, 0, 0, 0, nullptr), 0) << "index equal to the count";
  EXPECT_EQ(cameras->PlayCamera(-1, 0, 0, 0, nullptr), 0);
  // Built straight from the file path, this CFCameras has no society.
  CFCameras loose(writeCameras(file).c_str());
  EXPECT_EQ(loose.PlayCamera(0, 0, 0, 0, nullptr), 0) << "no society, no previous camera, not kept";
  CFCameras missing("camera\\none.sc");
  EXPECT_EQ(missing.PlayCamera(0, 0, 1, 0, nullptr), 0);
  // The file announces two cameras, but only index 0 is written.
  file.total = 2;  // camera 2 announced, never written
  CFCameras announced(writeCameras(file, "announced.sc").c_str());
  EXPECT_EQ(announced.PlayCamera(1, 0, 1, 0, nullptr), 0) << "a camera the file left out";
  EXPECT_EQ(announced.CameraNode(), 0);
}

TEST_F(SceneCameraTest, NonLoopingCameraEndsAndGivesTheViewBack) {
  formats::ScFile file;
  file.cameras = {SlidingCamera("Camera01", 10)};
  makeSociety(file);
  const float look[3] = {1, 2, 3};
  ASSERT_EQ(cameras->PlayCamera(0, 0, 0, 0, look), 1);
  EXPECT_TRUE(cameras->HasLookPoint());
  // Frames 0 to 10 inclusive make a length of 11.
  EXPECT_EQ(cameras->Length(), 11);
  const QxNodeHandle played = cameras->CameraNode();
  ASSERT_NE(played, 0);
  EXPECT_EQ(QxViewportGetCamera(0), played);
  EXPECT_EQ(society->CameraNode(), played);

  EXPECT_EQ(cameras->Update(5), 1);
  EXPECT_FLOAT_EQ(cameras->Frame(), 5.0f);
  EXPECT_NEAR(worldPosition(played)[0], 50.0f, 1e-3f);
  const std::array<float, 3> facing = forward(played);
  // Aimed from (50, 0, 0) at the target (0, 100, 0).
  EXPECT_NEAR(facing[0], -50.0f / std::sqrt(12500.0f), 1e-4f);
  EXPECT_NEAR(facing[1], 100.0f / std::sqrt(12500.0f), 1e-4f);

  EXPECT_EQ(cameras->Update(10), 1);
  // The play would reach frame 15, but it holds at 10 and keeps running.
  EXPECT_FLOAT_EQ(cameras->Frame(), 10.0f) << "clamped at the last frame";
  EXPECT_TRUE(cameras->IsPlaying());
  // Stepping past the last frame ends the play, restores the view camera and frees the played
  // node.
  EXPECT_EQ(cameras->Update(1), 0);
  EXPECT_FALSE(cameras->IsPlaying());
  EXPECT_FALSE(cameras->HasLookPoint());
  EXPECT_EQ(QxViewportGetCamera(0), viewCamera);
  EXPECT_EQ(society->CameraNode(), viewCamera);
  EXPECT_EQ(QxNodeResolve(played), nullptr);
  EXPECT_EQ(g_nodes.live, nodesBefore + 1) << "only the view camera is left";
}

TEST_F(SceneCameraTest, LoopingCameraWrapsWithItsNodesReset) {
  // The camera rides a pivot that moves 1 unit per frame from x = 100 over 60 frames.
  formats::ScCamera camera = SlidingCamera("Camera01", 59);
  camera.positionTrack.keys.clear();
  formats::ScParent pivot;
  pivot.pivot = {100, 0, 0};
  pivot.position.keys = {{0, {0, 0, 0}}, {59, {59, 0, 0}}};
  camera.cameraParent = pivot;
  formats::ScFile file;
  file.cameras = {camera};
  makeSociety(file);
  cameras->SetLooping(1);
  ASSERT_EQ(cameras->PlayCamera(0, 0, 0, 0, nullptr), 1);
  EXPECT_EQ(cameras->Length(), 60);
  const QxNodeHandle carrier = cameras->PivotNode(1);
  ASSERT_NE(carrier, 0);
  EXPECT_EQ(QxNodeGetParent(cameras->CameraNode()), carrier);
  // Fifty-nine single frames reach frame 59, with the carrier at 100 + 59.
  for (int i = 0; i < 59; ++i) cameras->PlayFrame(1.0f);
  EXPECT_NEAR(worldPosition(carrier)[0], 159.0f, 1e-2f);
  // Frame 61 wraps by the length of 60 to frame 1, and the pivot is reset to its start before
  // moving on.
  cameras->PlayFrame(2.0f);
  EXPECT_FLOAT_EQ(cameras->Frame(), 1.0f);
  EXPECT_NEAR(worldPosition(carrier)[0], 101.0f, 1e-3f) << "back at the start, then one frame on";
  EXPECT_TRUE(cameras->IsPlaying());
}

TEST_F(SceneCameraTest, KeptCameraStaysWhereItWasSeenFrom) {
  formats::ScCamera camera = SlidingCamera("Camera01", 10);
  formats::ScParent pivot;
  pivot.pivot = {0, 0, 500};
  camera.cameraParent = pivot;
  formats::ScFile file;
  file.cameras = {camera};
  makeSociety(file);
  ASSERT_EQ(cameras->PlayCamera(0, 0, 1, 0, nullptr), 1);
  cameras->PlayFrame(5.0f);
  const QxNodeHandle played = cameras->CameraNode();
  const std::array<float, 3> seenFrom = worldPosition(played);
  EXPECT_NEAR(seenFrom[2], 500.0f, 1e-3f);
  // Stop on a kept camera leaves its node alive and unparented, at the world place it had. The
  // test frees that node itself.
  cameras->Stop();
  ASSERT_NE(QxNodeResolve(played), nullptr);
  EXPECT_EQ(QxNodeGetParent(played), 0);
  const std::array<float, 3> after = worldPosition(played);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i], seenFrom[i], 1e-3f);
  QxNodeDestroy(played);
}

TEST_F(SceneCameraTest, DampedMovesAndTurnsOfTheViewCamera) {
  formats::ScFile file;
  file.cameras = {SlidingCamera("Camera01", 10)};
  makeSociety(file);
  const float far[3] = {100, 0, 0};
  EXPECT_EQ(cameras->MoveToward(far, 2.0f), 1);
  EXPECT_NEAR(worldPosition(viewCamera)[0], 100.0f * std::exp(-2.0f), 1e-3f) << "about 13.5% of the way";
  EXPECT_EQ(cameras->MoveToward(nullptr, 2.0f), 0);
  const float near[3] = {13.6f, 0, 0};
  EXPECT_EQ(cameras->MoveToward(near, 2.0f), 0) << "a step shorter than sqrt(0.1)";

  // A full turn (damping 0) faces the point and keeps the side axis level.
  const std::array<float, 3> at = worldPosition(viewCamera);
  // The point is offset (50, 50, 20) from the camera, a distance of sqrt(5400), about 73.5.
  const float point[3] = {at[0] + 50.0f, at[1] + 50.0f, at[2] + 20.0f};
  EXPECT_EQ(cameras->TurnToward(point, 0.0f), 1);
  std::array<float, 3> facing = forward(viewCamera);
  const float length = std::sqrt(50.0f * 50.0f * 2 + 20.0f * 20.0f);
  EXPECT_NEAR(facing[0], 50.0f / length, 1e-3f);
  EXPECT_NEAR(facing[1], 50.0f / length, 1e-3f);
  EXPECT_NEAR(facing[2], 20.0f / length, 1e-3f);
  std::array<float, 3> up{};
  QxNodeGetWorldFrame(viewCamera, nullptr, nullptr, up.data());
  EXPECT_NEAR(up[0] * facing[1] - up[1] * facing[0], 0.0f, 1e-3f) << "no roll: up lies in the vertical plane";
  EXPECT_GT(up[2], 0.0f);
  EXPECT_EQ(cameras->TurnToward(point, 0.0f), 0) << "already facing it";
  EXPECT_EQ(cameras->TurnToward(at.data(), 1.0f), -1) << "a point on the camera";

  CFCameras loose(writeCameras(file).c_str());
  EXPECT_EQ(loose.MoveToward(far, 2.0f), -1) << "no view camera";
}

TEST_F(SceneCameraTest, FollowNodePlacesTheOffsetAlongTheFacing) {
  formats::ScFile file;
  file.cameras = {SlidingCamera("Camera01", 10)};
  makeSociety(file);
  const QxNodeHandle hero = QxBoxCreate(0, nullptr);
  QxNodeTranslate(hero, 10, 20, 0, 0);
  const QxNodeHandle enemy = QxBoxCreate(0, nullptr);
  QxNodeTranslate(enemy, 10, 120, 0, 0);
  // Facing +y towards the enemy: 5 to the side is +x, 30 along the facing is +y.
  const float offset[3] = {5, 30, 7};
  cameras->FollowNode(hero, 0.0f, offset, enemy);
  const std::array<float, 3> at = worldPosition(viewCamera);
  EXPECT_NEAR(at[0], 15.0f, 1e-3f);
  EXPECT_NEAR(at[1], 50.0f, 1e-3f);
  EXPECT_NEAR(at[2], 7.0f, 1e-3f);
}

TEST_F(SceneCameraTest, GlideArrivesAndRestores) {
  formats::ScFile file;
  file.cameras = {SlidingCamera("Camera01", 10)};
  makeSociety(file);
  const float destination[3] = {100, 0, 0};
  const float look[3] = {100, 100, 0};
  EXPECT_EQ(cameras->StartGlide(viewCamera, destination, look, 0, 1), 0);
  EXPECT_EQ(cameras->StartGlide(cameraAt(1, 1, 1), destination, look, 10, 1), 0) << "not the view camera";
  // Node 0 with 10 frames glides the view camera, as the placement checks below show. StepGlide
  // returns 0 on each of the ten steps before it reports arrival.
  ASSERT_EQ(cameras->StartGlide(0, destination, look, 10, 1), 1);
  int steps = 0;
  while (cameras->StepGlide(1.0f) == 0 && steps < 100) ++steps;
  EXPECT_EQ(steps, 10);
  const std::array<float, 3> at = worldPosition(viewCamera);
  EXPECT_NEAR(at[0], 100.0f, 1e-2f);
  const std::array<float, 3> facing = forward(viewCamera);
  // Looking from (100, 0, 0) at (100, 100, 0) faces +y.
  EXPECT_NEAR(facing[1], 1.0f, 1e-3f);
  // RestorePlacement puts the view camera back where it stood before the glide, at the origin.
  cameras->RestorePlacement();
  EXPECT_NEAR(worldPosition(viewCamera)[0], 0.0f, 1e-4f);
}

}  // namespace
