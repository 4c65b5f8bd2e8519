// The battle camera: its track table, the orbit's pointer box, the death camera that follows
// a creature, and riding along with a node.
#include "game/battle/battle_camera.h"

#include <cmath>
#include <stdexcept>

#include "battle_fixture.h"
#include "platform/headless/headless.h"

namespace {

using game::CBattleCamera;

// A quarter turn, pi/2, to float precision; the tracks' starting angles are given as multiples of
// it.
constexpr float kQuarter = 1.5707963f;

// The five outputs a track callback writes in place; RunTrack hands the struct back so a later
// call continues from the values an earlier one left.
struct TrackValues {
  std::array<float, 3> centre{};
  float radius = 0.0f;
  float theta = 0.0f;
  float phi = 0.0f;
  float turn = 0.0f;
};

const vkt::CAMERATRACKDESC& TrackOf(int id) {
  // The table is read once into a function-local static; the loop returns the first descriptor
  // with the id, so with id 8 listed twice only the first is ever reached.
  static const std::vector<vkt::CAMERATRACKDESC> table = CBattleCamera::TrackTable();
  for (const auto& descriptor : table)
    if (descriptor.id == id) return descriptor;
  // A missing id throws, which fails the calling test.
  throw std::runtime_error("no track");
}

// Runs a track's callback on frames first..last with the camera matrix m.
TrackValues RunTrack(int id, int first, int last, TrackValues values = {}, const float* m = nullptr) {
  // Identity by default, so a track that reads the camera's position or axes sees the origin and
  // the world axes.
  float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  if (m) std::copy(m, m + 16, matrix);
  // Every frame's callback must return 1, and values build up frame by frame.
  for (int frame = first; frame <= last; ++frame)
    EXPECT_EQ(TrackOf(id).callback(matrix, frame, values.centre.data(), &values.radius, &values.theta, &values.phi,
                                   &values.turn),
              1);
  return values;
}

TEST(BattleCameraTracks, TheTableRegistersNineTracksWithTheirTypesAndLengths) {
  const auto table = CBattleCamera::TrackTable();
  std::vector<std::array<int, 3>> rows;
  for (const auto& d : table) rows.push_back({d.id, d.type, d.frames});
  // Each row is {id, type, frames} in table order.
  EXPECT_EQ(rows, (std::vector<std::array<int, 3>>{{2, 1, 80}, {1, 1, 60}, {3, 1, 60}, {7, 1, 200}, {8, 1, 600},
                                                   {8, 1, 600}, {4, 2, 10}, {5, 2, 10}, {9, 1, 10}, {10, 2, 10}}));
}

TEST(BattleCameraTracks, OpeningTracksSetTheirStartAndMoveInTheirRanges) {
  TrackValues one = RunTrack(1, 1, 1);
  EXPECT_FLOAT_EQ(one.radius, 400.0f);
  EXPECT_FLOAT_EQ(one.theta, 3 * kQuarter + 0.5f);
  EXPECT_FLOAT_EQ(one.phi, kQuarter + 0.1f);
  one = RunTrack(1, 2, 2, one);
  // One frame moves the radius in by 8 - 0.04 from its start of 400, to 392.04.
  EXPECT_FLOAT_EQ(one.radius, 400.0f - (8.0f - 0.04f));
  one.radius = 80.0f;  // at 80 the approach stops
  // Once the radius is at 80, frames 3 to 49 leave it there.
  EXPECT_FLOAT_EQ(RunTrack(1, 3, 49, one).radius, 80.0f);

  TrackValues two = RunTrack(2, 1, 1);
  EXPECT_FLOAT_EQ(two.turn, -0.2f);
  two = RunTrack(2, 2, 2, two);
  // Track 2 starts at radius 600 and its second frame takes off 9.96 while phi rises by 0.004.
  EXPECT_FLOAT_EQ(two.radius, 600.0f - (10.0f - 0.04f));
  EXPECT_FLOAT_EQ(two.phi, kQuarter + 0.004f);
  // Frames 50-55 lie between the two active ranges: nothing changes.
  TrackValues before = two;
  TrackValues between = RunTrack(2, 50, 55, before);
  EXPECT_EQ(between.radius, before.radius);
  EXPECT_EQ(between.theta, before.theta);
  EXPECT_EQ(between.phi, before.phi);
  EXPECT_EQ(between.turn, before.turn);
  // Frames 76 to 80 also lie outside the active ranges.
  EXPECT_EQ(RunTrack(2, 76, 80, before).radius, before.radius);
  TrackValues late = RunTrack(2, 56, 56, before);
  // Frame 56 opens the second range: radius down 1.6, theta down 0.02, and the turn of -0.2 raised
  // by 0.01.
  EXPECT_FLOAT_EQ(late.radius, before.radius - 1.6f);
  EXPECT_FLOAT_EQ(late.theta, before.theta - 0.02f);
  EXPECT_FLOAT_EQ(late.turn, 0.01f - 0.2f);

  // Track 3 reaches theta = phi = pi/2 on frame 50 and stays there.
  TrackValues three = RunTrack(3, 1, 50);
  EXPECT_FLOAT_EQ(three.theta, kQuarter);
  EXPECT_FLOAT_EQ(three.phi, kQuarter);
  // Track 3 ends frame 50 at radius 300 as well as at the two quarter-turn angles.
  EXPECT_FLOAT_EQ(three.radius, 300.0f);
  three = RunTrack(3, 51, 60, three);
  EXPECT_FLOAT_EQ(three.theta, kQuarter);
  EXPECT_FLOAT_EQ(three.phi, kQuarter);
}

TEST(BattleCameraTracks, MoveTracksStartAtTheEyeAndRunAlongTheView) {
  // A camera at (10, 20, 30) whose third row (the view axis) is (0, -1, 0).
  const float m[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 10, 20, 30, 1};
  const struct {
    int id;
    float stepPerFrame;
  } cases[] = {{4, -8.0f}, {5, 8.0f}, {10, -6.0f}};
  for (const auto& c : cases) {
    const TrackValues start = RunTrack(c.id, 1, 1, {}, m);
    // The centre is taken from the matrix's last row, the eye position.
    EXPECT_EQ(start.centre, (std::array<float, 3>{10, 20, 30})) << c.id;
    EXPECT_FLOAT_EQ(start.theta, std::atan2(1.0f, -0.0f)) << c.id;
    EXPECT_FLOAT_EQ(start.phi, kQuarter) << c.id;
    const TrackValues moved = RunTrack(c.id, 2, 4, start, m);
    EXPECT_FLOAT_EQ(moved.centre[1], 20.0f - 3 * c.stepPerFrame) << c.id;
  }
  // Track 7 from radius 100, angles 0 and turn 5: three frames end at radius 102 and theta 2 ×
  // 0.0471239, with the turn cleared.
  const TrackValues seven = RunTrack(7, 1, 3, {{}, 100.0f, 0.0f, 0.0f, 5.0f});
  EXPECT_FLOAT_EQ(seven.radius, 102.0f);
  EXPECT_FLOAT_EQ(seven.theta, 2 * 0.0471239f);
  EXPECT_FLOAT_EQ(seven.turn, 0.0f);
  EXPECT_FLOAT_EQ(RunTrack(8, 1, 11, {}).theta, 0.1f);
  // Track 9 over three frames takes the radius from 50 to 62 and leaves theta at 1.
  const TrackValues nine = RunTrack(9, 1, 3, {{}, 50.0f, 1.0f, 2.0f, 3.0f});
  EXPECT_FLOAT_EQ(nine.radius, 62.0f);
  EXPECT_FLOAT_EQ(nine.theta, 1.0f);
}

class BattleCameraTest : public battle_test::BattleTest {
 protected:
  void TearDown() override {
    // The camera singleton is released before the battle fixture's own teardown runs.
    CBattleCamera::Release();
    BattleTest::TearDown();
  }
  static std::array<float, 3> ForwardOf(QxNodeHandle node) {
    std::array<float, 3> forward{};
    // Only the forward vector is wanted; the other outputs of the world frame are passed null.
    QxNodeGetWorldFrame(node, nullptr, forward.data(), nullptr);
    return forward;
  }
};

TEST_F(BattleCameraTest, TheOrbitKeepsThePointerInsideItsBox) {
  CBattleCamera* camera = CBattleCamera::Instance();
  const float facing[3] = {0.0f, -1.0f, 0.0f};
  camera->InitOrbit(facing);
  camera->mode = CBattleCamera::kOrbit;
  int x = 0, y = 0;
  // InitOrbit has just put the pointer at the centre, 320, 240.
  platform::headless::lastCursorPosition(x, y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
  const struct {
    int x, y, result;
    bool warped;
  } cases[] = {{300, 200, 200, false}, {220, 440, 440, false}, {500, 300, 0, true},
               {219, 300, 0, true},    {300, 139, 0, true},    {420, 441, 0, true}};
  for (const auto& c : cases) {
    QxMouseSetPosition(c.x, c.y);
    EXPECT_EQ(camera->Update(nullptr, 0), c.result) << c.x << "," << c.y;
    QxMouseGetPosition(&x, &y);
    EXPECT_EQ(x, c.warped ? 320 : c.x);
    EXPECT_EQ(y, c.warped ? 240 : c.y);
  }
  camera->mode = CBattleCamera::kNone;
  QxMouseSetPosition(500, 300);
  EXPECT_EQ(camera->Update(nullptr, 0), 0);
  QxMouseGetPosition(&x, &y);
  EXPECT_EQ(x, 500);  // only the orbit watches the pointer
  EXPECT_EQ(camera->IsPlaying(), 0);
}

TEST_F(BattleCameraTest, TheDeathCameraLooksFromAPointAndFollowsTheCreatureStepByStep) {
  CBattleCamera* camera = CBattleCamera::Instance();
  const QxNodeHandle creature = QxBoxCreate(0, nullptr);
  const float eye[3] = {0.0f, -80.0f, 0.0f};
  const float target[3] = {0.0f, 0.0f, 0.0f};
  // The eye is 80 below the target on y, so the camera faces +y, as the check of forward[1] shows.
  camera->LookAt(eye, target);
  auto forward = ForwardOf(camera->engineCamera);
  EXPECT_NEAR(forward[1], 1.0f, 1e-5f);
  EXPECT_EQ(PositionOf(camera->engineCamera), (std::array<float, 3>{0.0f, -80.0f, 0.0f}));

  camera->DeathStep(3);  // nothing followed: nothing moves
  EXPECT_NEAR(ForwardOf(camera->engineCamera)[1], 1.0f, 1e-5f);

  QxNodeTranslate(creature, 0.0f, 0.0f, 80.0f - 12.0f, 0);  // its look point: 80 up
  // 68 plus the third argument 12 puts the look point at height 80; each step moves it a sixteenth
  // of the way that remains.
  camera->Follow(creature, 16.0f, 12.0f);
  EXPECT_EQ(camera->Followed(), creature);
  camera->DeathStep(1);  // the look point rises 80 / 16 = 5
  forward = ForwardOf(camera->engineCamera);
  // The eye stays 80 from the creature across the floor, so forward z over y is the look point's
  // rise over 80.
  EXPECT_NEAR(forward[2] / forward[1], 5.0f / 80.0f, 1e-4f);
  camera->DeathStep(2);  // two more steps of a sixteenth of the rest
  // Step 1 rises 5, leaving 75; step 2 rises 75/16 = 4.6875, leaving 70.3125; step 3 rises
  // 70.3125/16 ≈ 4.39, about 14.08 in all.
  const float rise = 5.0f + 75.0f / 16.0f + (75.0f - 75.0f / 16.0f) / 16.0f;
  forward = ForwardOf(camera->engineCamera);
  EXPECT_NEAR(forward[2] / forward[1], rise / 80.0f, 1e-4f);
  EXPECT_EQ(PositionOf(camera->engineCamera), (std::array<float, 3>{0.0f, -80.0f, 0.0f}));

  camera->ResetFollow();
  EXPECT_EQ(camera->Followed(), 0u);
  // With nothing followed, DeathStep leaves the direction where the last steps put it.
  camera->DeathStep(5);
  EXPECT_NEAR(ForwardOf(camera->engineCamera)[2] / ForwardOf(camera->engineCamera)[1], rise / 80.0f, 1e-4f);
}

TEST_F(BattleCameraTest, AnAttachedCameraKeepsItsPlacementRelativeToTheNode) {
  CBattleCamera* camera = CBattleCamera::Instance();
  const QxNodeHandle hero = QxBoxCreate(0, nullptr);
  QxNodeTranslate(hero, 5.0f, 0.0f, 0.0f, 0);
  const float eye[3] = {5.0f, -100.0f, 50.0f};
  const float target[3] = {5.0f, 0.0f, 0.0f};
  camera->LookAt(eye, target);
  // Attaching keeps the eye's offset from the node: 100 back on y and 50 up.
  camera->AttachTo(hero);
  EXPECT_EQ(camera->AttachedTo(), hero);

  // The node turns a quarter about z and moves: the camera turns and moves with it.
  QxNodeRotate(hero, 2, 90.0f, 1);
  QxNodeTranslate(hero, 10.0f, 0.0f, 0.0f, 2);
  camera->Update(nullptr, 0);
  const auto heroAt = PositionOf(hero);
  const auto eyeAt = PositionOf(camera->engineCamera);
  const float offset[3] = {eyeAt[0] - heroAt[0], eyeAt[1] - heroAt[1], eyeAt[2] - heroAt[2]};
  // The offset keeps its horizontal length of 100 and its height of 50, while the quarter turn
  // swings it from the y axis onto the x axis.
  EXPECT_NEAR(std::hypot(offset[0], offset[1]), 100.0f, 1e-3f);
  EXPECT_NEAR(std::abs(offset[0]), 100.0f, 1e-3f);  // the offset along -y turned onto the x axis
  EXPECT_NEAR(offset[2], 50.0f, 1e-3f);
  EXPECT_NEAR(heroAt[0], 15.0f, 1e-4f);

  camera->Detach();
  QxNodeTranslate(hero, 50.0f, 0.0f, 0.0f, 2);
  camera->Update(nullptr, 0);
  // After Detach, moving the node leaves the eye where the last attached update put it.
  EXPECT_EQ(PositionOf(camera->engineCamera), eyeAt);
}

}  // namespace
