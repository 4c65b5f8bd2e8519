// The battle camera in the game's own battles on the demo: a fighter standing between its eye
// and the fighter its shot is of turns see-through while it stands there; a battle's end takes
// with it the camera's ride along with the hero (the grab's) and a right click still waiting for
// the hero; a right click on the first frame of the hero's control is taken.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "demo_fixture.h"
#include "engine/scene/node.h"
#include "game/battle/battle_camera.h"
#include "game/battle/battle_system.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/fighter_message.h"
#include "game/battle/hero_fighter.h"
#include "game/battle/hero_move_control.h"
#include "game/components/see_through.h"
#include "game/flow/battle_control.h"

namespace {

using namespace demo_testing;
using game::CMasterState;

class DemoBattleCamera : public DemoData {
 protected:
  // A new game in the village whose story battle the game object starts.
  void StartTheBattle() {
    if (!gameMain) gameMain = NewGameInTheField();
    ASSERT_EQ(gameMain->mode, game::kModeField);
    gameMain->StartBattle(1, 1);
    ASSERT_EQ(gameMain->mode, game::kModeBattle);
    ASSERT_NE(game::g_battleSystem, nullptr);
  }
  // Steps until the first hero's control has taken the fight over, its phase that one (at most
  // 600 steps).
  void StepUntilTheHeroControls(int phase) {
    for (int step = 0; step < 600 && !HeroControls(phase); ++step) game::GameModeStepCallback(1);
    ASSERT_TRUE(HeroControls(phase)) << "the opening ends in the first hero's control";
  }
  // The story battle started and stepped into the hero's control.
  void StartTheFight() {
    StartTheBattle();
    StepUntilTheHeroControls(CMasterState::kNormal);
  }
  static bool HeroControls(int phase) {
    return game::g_battleSystem->state == game::CMVunState::Instance() && game::g_battleSystem->stateCode == phase;
  }
  static game::CBattleSys& Battle() { return *game::g_battleSystem; }
  static game::CBattleCamera& Camera() { return *game::CBattleCamera::Instance(); }
  // Ends the battle as the game does and steps back into the field.
  void EndTheBattle() {
    gameMain->Battle()->End();
    for (int step = 0; step < 60 && gameMain->mode != game::kModeField; ++step) game::GameModeStepCallback(1);
    ASSERT_EQ(gameMain->mode, game::kModeField);
  }
  static void RightClick() { DemoInput("0 mouse_down right 320 240\n0 mouse_up right 320 240\n"); }

  std::unique_ptr<game::CGameMain> gameMain;
};

// The opacity the fighter's creature shows: its body's.
float SeeThroughTestOpacity(const game::CFightingMan& fighter) {
  return QxNodeResolve(fighter.PartMeshes().front())->options.opacity;
}

// The middle of the fighter's body.
std::array<float, 3> SeeThroughTestMiddle(const game::CFightingMan& fighter) {
  float low[3], high[3];
  EXPECT_TRUE(fighter.BodyBox(low, high));
  return {(low[0] + high[0]) / 2.0f, (low[1] + high[1]) / 2.0f, (low[2] + high[2]) / 2.0f};
}

// Stands the fighter at (x, y) on the ground's height of the hero's start, facing south.
void SeeThroughTestStand(const game::CFightingMan& fighter, float x, float y, float ground) {
  const float at[3] = {x, y, ground}, south[3] = {0.0f, -1.0f, 0.0f};
  QxNodeMatrixFromPlacement(fighter.ModelNode(), at, south, nullptr);
}

// With the command menu open (the fight held, the camera left where it is put), the eye south
// of the shot's subject at (0, 0): the other fighter turns see-through while it stands between
// them, and opaque again once it stands beside the line of sight or behind the subject. The
// subject is the hero, or the slime while the death camera follows it.
TEST_F(DemoBattleCamera, AFighterBetweenTheEyeAndTheShotsSubjectIsSeeThroughWhileItStandsThere) {
  ASSERT_TRUE(session.started && written);
  ASSERT_NO_FATAL_FAILURE(StartTheFight());
  RightClick();
  ASSERT_EQ(Battle().stateCode, CMasterState::kMenu);
  game::CFMaster& hero = *Battle().Hero();
  game::CFEnemy& slime = *Battle().Enemy(0);
  float ground[3];
  QxNodeGetWorldFrame(hero.ModelNode(), ground, nullptr, nullptr);
  const struct {
    const char* placement;
    bool slimeIsSubject;
    float otherX, otherY;
    bool between;
  } cases[] = {
      {"the slime crossing the sight of the hero", false, 0.0f, -150.0f, true},
      {"the slime beside it", false, 120.0f, -150.0f, false},
      {"the slime crossing it again", false, 10.0f, -100.0f, true},
      {"the slime behind the hero", false, 0.0f, 150.0f, false},
      {"the hero crossing the sight of the dying slime", true, 0.0f, -150.0f, true},
      {"the hero behind the slime", true, 0.0f, 150.0f, false},
      {"the hero crossing it again", true, -10.0f, -200.0f, true},
      {"the hero beside it", true, -120.0f, -150.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.placement);
    game::CFightingMan& subject = c.slimeIsSubject ? static_cast<game::CFightingMan&>(slime) : hero;
    game::CFightingMan& other = c.slimeIsSubject ? static_cast<game::CFightingMan&>(hero) : slime;
    SeeThroughTestStand(subject, 0.0f, 0.0f, ground[2]);
    SeeThroughTestStand(other, c.otherX, c.otherY, ground[2]);
    if (c.slimeIsSubject) Camera().Follow(slime.ModelNode(), 16.0f, 12.0f);
    else Camera().ResetFollow();
    const float eye[3] = {0.0f, -300.0f, ground[2] + 30.0f};
    Camera().LookAt(eye, SeeThroughTestMiddle(subject).data());
    ASSERT_EQ(Camera().ShotSubject(Battle()), &subject);
    game::GameModeStepCallback(1);
    ASSERT_EQ(Battle().stateCode, CMasterState::kMenu);
    EXPECT_FLOAT_EQ(SeeThroughTestOpacity(other), c.between ? game::kSeeThroughOpacity : 1.0f);
    EXPECT_FLOAT_EQ(SeeThroughTestOpacity(subject), 1.0f);
  }
  Camera().ResetFollow();
}

// The grab that takes hold makes the camera ride along with the hero's node; a battle ended
// meanwhile ends the ride, so that the next battle's camera rides on no node whose handle a
// new node may have taken.
TEST_F(DemoBattleCamera, ABattleEndedDuringTheGrabLeavesTheCameraFree) {
  ASSERT_TRUE(session.started && written);
  ASSERT_NO_FATAL_FAILURE(StartTheFight());
  Camera().AttachTo(Battle().Hero()->ModelNode());  // as the grab does
  ASSERT_NE(Camera().AttachedTo(), 0u);
  ASSERT_NO_FATAL_FAILURE(EndTheBattle());
  EXPECT_EQ(Camera().AttachedTo(), 0u);
  ASSERT_NO_FATAL_FAILURE(StartTheFight());
  EXPECT_EQ(Camera().AttachedTo(), 0u);
}

// A right click while the hero recovers from a blow waits for him; the battle ended before he
// is free drops it: the next battle's hero control opens no menu on its own. A right click on
// the first frame of the hero's control (his state taken over, not yet set up) waits for that
// frame and opens the menu.
TEST_F(DemoBattleCamera, ARightClickWaitsNoLongerThanItsBattleAndOneOnTheFightsFirstFrameIsTaken) {
  ASSERT_TRUE(session.started && written);
  ASSERT_NO_FATAL_FAILURE(StartTheFight());
  game::FighterMessage blow;
  blow.type = game::FighterMessage::kHit;
  blow.Set(game::FighterMessage::kStrength, 1);
  blow.Set(game::FighterMessage::kSelector, 2);  // never defended
  ASSERT_EQ(Battle().Hero()->ReceiveMessage(blow), 1);
  ASSERT_FALSE(Battle().Hero()->timers.empty());
  RightClick();
  game::GameModeStepCallback(1);
  ASSERT_EQ(Battle().stateCode, CMasterState::kNormal) << "the click waits for the hero";
  ASSERT_NO_FATAL_FAILURE(EndTheBattle());

  ASSERT_NO_FATAL_FAILURE(StartTheBattle());
  ASSERT_NO_FATAL_FAILURE(StepUntilTheHeroControls(CMasterState::kEnter));
  for (int step = 0; step < 60; ++step) {
    game::GameModeStepCallback(1);
    ASSERT_NE(Battle().stateCode, CMasterState::kMenu) << "step " << step;
  }
  ASSERT_NO_FATAL_FAILURE(EndTheBattle());

  ASSERT_NO_FATAL_FAILURE(StartTheBattle());
  ASSERT_NO_FATAL_FAILURE(StepUntilTheHeroControls(CMasterState::kEnter));
  RightClick();
  EXPECT_EQ(Battle().stateCode, CMasterState::kEnter);
  game::GameModeStepCallback(1);
  EXPECT_EQ(Battle().stateCode, CMasterState::kNormal);
  game::GameModeStepCallback(1);
  EXPECT_EQ(Battle().stateCode, CMasterState::kMenu);
}

}  // namespace
