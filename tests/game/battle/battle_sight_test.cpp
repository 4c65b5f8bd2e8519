// The battle camera's sight of the fight: the shift of an eye out of the bodies' way, the orbit's
// view that glides round an enemy between it and the hero and back, and the death camera, which
// looks past the hero at the falling enemy and keeps the view until the fall has played.
#include "game/battle/battle_sight.h"

#include <cmath>

#include "game/battle/battle_camera.h"
#include "game/battle/enemy_states.h"
#include "hero_fixture.h"

namespace {

using game::ApplySightShift;
using game::ChooseSightShift;
using game::SightBody;
using game::SightShift;
using game::SightSubject;

// A standing figure's sight points (its middle line at half, three quarters and all of its
// height) and its one box.
SightSubject Standing(float x, float y, float height) {
  SightSubject subject;
  for (const float share : {0.5f, 0.75f, 1.0f}) subject.points.push_back({x, y, share * height});
  subject.parts = {{{x - 10.0f, y - 10.0f, 0.0f}, {x + 10.0f, y + 10.0f, height}}};
  return subject;
}

SightBody BodyAt(float x, float y, float half, float height) { return {{x - half, y - half, 0.0f}, {x + half, y + half, height}}; }

// The pitch at which an eye looks down at a point.
float PitchDown(const float* eye, const float* point) {
  return std::atan2(eye[2] - point[2], std::hypot(point[0] - eye[0], point[1] - eye[1]));
}

TEST(BattleSight, AnEyeWithAClearSightStaysAndAHiddenOneIsRaisedNoSteeperThanTheLimit) {
  const SightSubject hero = Standing(0.0f, 0.0f, 80.0f);
  const float lookPoint[3] = {0.0f, 0.0f, 50.0f};
  const float eye[3] = {0.0f, 120.0f, 50.0f};
  const SightShift none = ChooseSightShift(eye, lookPoint, hero, {BodyAt(200.0f, 0.0f, 20.0f, 70.0f)});
  EXPECT_EQ(none.turn, 0.0f);
  EXPECT_EQ(none.raise, 0.0f);
  EXPECT_EQ(none.scale, 1.0f);

  // A body halfway: its top is lower than the eye, so looking down over it shows the hero.
  const std::vector<SightBody> between = {BodyAt(0.0f, 60.0f, 20.0f, 70.0f)};
  ASSERT_LT(game::SightPointsShown(eye, hero, between), 3);
  const SightShift raised = ChooseSightShift(eye, lookPoint, hero, between);
  EXPECT_GT(raised.raise, 0.0f);
  EXPECT_LE(raised.raise, game::kSteepestSight + 1e-5f);
  EXPECT_EQ(raised.turn, 0.0f);
  EXPECT_EQ(raised.scale, 1.0f);
  float moved[3] = {eye[0], eye[1], eye[2]};
  ApplySightShift(moved, lookPoint, raised);
  EXPECT_EQ(game::SightPointsShown(moved, hero, between), 3);
  EXPECT_NEAR(std::hypot(moved[1], moved[2] - 50.0f), 120.0f, 1e-3f) << "raised round the look point";
  EXPECT_LE(PitchDown(moved, lookPoint), game::kSteepestSight + 1e-5f);
}

TEST(BattleSight, ABodyTooTallToLookOverTurnsTheEyeAsideAndOneAtTheEyeDrivesItOut) {
  const SightSubject hero = Standing(0.0f, 0.0f, 80.0f);
  const float lookPoint[3] = {0.0f, 0.0f, 50.0f};
  const float eye[3] = {0.0f, 120.0f, 50.0f};
  // Right behind the hero and taller than he is: no pitch within the limit sees over it.
  const std::vector<SightBody> wall = {BodyAt(0.0f, 30.0f, 18.0f, 200.0f)};
  const SightShift aside = ChooseSightShift(eye, lookPoint, hero, wall);
  EXPECT_NE(aside.turn, 0.0f);
  float moved[3] = {eye[0], eye[1], eye[2]};
  ApplySightShift(moved, lookPoint, aside);
  EXPECT_EQ(game::SightPointsShown(moved, hero, wall), 3);

  // A body round the eye itself, which would fill the view.
  const std::vector<SightBody> atTheEye = {BodyAt(0.0f, 120.0f, 10.0f, 60.0f)};
  EXPECT_EQ(game::SightPointsShown(eye, hero, atTheEye), 0);
  float out[3] = {eye[0], eye[1], eye[2]};
  ApplySightShift(out, lookPoint, ChooseSightShift(eye, lookPoint, hero, atTheEye));
  EXPECT_EQ(game::SightPointsShown(out, hero, atTheEye), 3);
}

// A battle of the first hero and one enemy, both box figures of about the demo's sizes: the
// hero 24 x 14 and 80 high, the enemy 40 x 40 and 70 high.
class BattleSightInTheFight : public hero_test::HeroBattleTest {
 protected:
  void SetUp() override {
    HeroBattleTest::SetUp();
    write("creature/battle/m001.mcb", formats::mcbBinary(BoxFigure(12.0f, 7.0f, 80.0f)));
    write("creature/battle/walker.mcb", formats::mcbBinary(BoxFigure(20.0f, 20.0f, 70.0f)));
    Start(EnemyIds(1));
    ASSERT_TRUE(RunUntil(game::CMasterState::kNormal, 300));
  }

  // The walker with its body a box of the half sides and height standing on its origin.
  static formats::McbModel BoxFigure(float halfX, float halfY, float height) {
    formats::McbModel model = hero_test::TargetModel();
    for (formats::McbVertex& vertex : model.rigid.front().vertices) {
      vertex.position[0] = vertex.position[0] > 0.0f ? halfX : -halfX;
      vertex.position[1] = vertex.position[1] > 0.0f ? halfY : -halfY;
      vertex.position[2] = vertex.position[2] > 0.0f ? height : 0.0f;
    }
    return model;
  }

  game::CFEnemy& Enemy() { return *battle->Enemy(0); }
  static game::CBattleCamera& Camera() { return *game::CBattleCamera::Instance(); }
  // Puts the enemy at (x, y) facing the hero, standing still.
  void PlaceEnemy(float x, float y) {
    const float at[3] = {x, y, 0.0f};
    const float toward[3] = {-x, -y, 0.0f};
    QxNodeMatrixFromPlacement(Enemy().ModelNode(), at, toward, nullptr);
    Enemy().Tick(0);
  }
  // How much of the hero the engine camera sees past the enemies.
  int HeroPointsInSight() {
    SightSubject hero;
    EXPECT_TRUE(game::SightSubjectOf(Hero(), hero));
    float eye[3];
    QxNodeGetWorldFrame(Camera().engineCamera, eye, nullptr, nullptr);
    return game::SightPointsShown(eye, hero, game::BodiesInTheFight(*battle, &Hero(), false));
  }
  std::array<float, 3> EyeAt() {
    std::array<float, 3> eye{};
    QxNodeGetWorldFrame(Camera().engineCamera, eye.data(), nullptr, nullptr);
    return eye;
  }
};

TEST_F(BattleSightInTheFight, TheOrbitsEyeGlidesRoundAnEnemyBetweenItAndTheHeroAndBack) {
  Enemy().aiEnabled = 0;
  PlaceEnemy(300.0f, 0.0f);
  Frame(5);
  const std::array<float, 3> orbitEye = EyeAt();
  ASSERT_EQ(HeroPointsInSight(), 3);

  // Between the orbit's eye (behind the hero) and the hero.
  const float behind[2] = {orbitEye[0] * 0.5f, orbitEye[1] * 0.5f};
  PlaceEnemy(behind[0], behind[1]);
  EXPECT_LT(HeroPointsInSight(), 3) << "the enemy hides the hero from the orbit's place";
  Frame();
  EXPECT_NE(EyeAt(), orbitEye) << "the eye starts at once";
  Frame(20);
  EXPECT_EQ(HeroPointsInSight(), 3);
  float forward[3];
  QxNodeGetWorldFrame(Camera().engineCamera, nullptr, forward, nullptr);
  EXPECT_LE(std::asin(-forward[2]), game::CBattleCamera::kPitchBelowLevel + 1e-3f);

  // Gone again: the eye glides back to the orbit's place.
  PlaceEnemy(300.0f, 0.0f);
  Frame(40);
  for (std::size_t axis = 0; axis < 3; ++axis) EXPECT_NEAR(EyeAt()[axis], orbitEye[axis], 1e-2f) << axis;
}

// The last enemy faces the hero, who stands nearer than the 80 ahead of it where the death
// camera would stand: it looks past him at the enemy (no target for the player's cross-hair
// then), and keeps the view, though the hero turns, until the enemy has fallen.
TEST_F(BattleSightInTheFight, TheDeathCameraLooksPastTheHeroAndKeepsTheViewUntilTheFall) {
  PlaceEnemy(0.0f, -50.0f);
  game::FighterMessage blow;
  blow.type = game::FighterMessage::kHit;
  blow.Set(game::FighterMessage::kStrength, 500);
  Enemy().ReceiveMessage(blow);
  ASSERT_EQ(Enemy().deathCamera, 1);
  float eye[3];
  QxNodeGetWorldFrame(Camera().engineCamera, eye, nullptr, nullptr);
  SightSubject dying;
  ASSERT_TRUE(game::SightSubjectOf(Enemy(), dying));
  EXPECT_EQ(game::SightPointsShown(eye, dying, game::BodiesInTheFight(*battle, &Enemy(), true)), 3);
  EXPECT_LE(PitchDown(eye, dying.points.front().data()), game::kSteepestSight + 1e-3f);
  // The Part's point 80 ahead of the enemy lies behind the hero's back.
  const float ahead[3] = {0.0f, 30.0f, dying.points.front()[2]};
  EXPECT_EQ(game::SightPointsShown(ahead, dying, game::BodiesInTheFight(*battle, &Enemy(), true)), 0);

  // The enemy it looks at stands under the cross-hair, but the view is no aim of the player's.
  EXPECT_EQ(game::CMasterState::PickedAtCentre(battle.get()), nullptr);

  const std::array<float, 3> deathEye = EyeAt();
  Input("0 mouse_move 200 300\n");  // what would turn the orbit, and the hero with it
  for (int frame = 0; frame < 2000 && Enemy().deathCamera; ++frame) {
    Frame();
    ASSERT_EQ(EyeAt(), deathEye) << "frame " << frame;
  }
  EXPECT_EQ(Enemy().deathCamera, 0);
  EXPECT_EQ(Camera().Followed(), 0u);
}

}  // namespace
