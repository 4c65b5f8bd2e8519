// The battle camera in the game's own battles on the demo: a fighter standing between its eye
// and the fighter its shot is of turns see-through while it stands there; a battle's end takes
// with it the camera's ride along with the hero (the grab's) and a right click still waiting for
// the hero; a right click on the first frame of the hero's control is taken.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "demo_fixture.h"
#include "engine/scene/node.h"
#include "game/battle/battle_camera.h"
#include "game/battle/battle_system.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/fighter_message.h"
#include "game/battle/hero_fighter.h"
#include "game/battle/hero_move_control.h"
#include "game/components/see_through.h"
#include "game/data/system_config.h"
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

// The fight held by the open command menu, with the camera left where it is put: the eye south
// of the point (0, 0), where the subject of the shot stands, the other fighter placed by each
// case.
class DemoBattleSight : public DemoBattleCamera {
 protected:
  void HoldTheFight() {
    ASSERT_NO_FATAL_FAILURE(StartTheFight());
    RightClick();
    ASSERT_EQ(Battle().stateCode, CMasterState::kMenu);
    QxNodeGetWorldFrame(Battle().Hero()->ModelNode(), ground, nullptr, nullptr);
  }
  void Stand(const game::CFightingMan& fighter, float x, float y) const { SeeThroughTestStand(fighter, x, y, ground[2]); }
  void LookAtTheSubject(const game::CFightingMan& subject) const {
    const float eye[3] = {0.0f, -300.0f, ground[2] + 30.0f};
    Camera().LookAt(eye, SeeThroughTestMiddle(subject).data());
  }
  // Steps the held fight, which checks the line of sight every step.
  static void Steps(int count) {
    for (int step = 0; step < count; ++step) game::GameModeStepCallback(1);
    ASSERT_EQ(Battle().stateCode, CMasterState::kMenu);
  }

  float ground[3] = {};
};

// The other fighter turns see-through once it has stood between the eye and the subject for the
// hold, and opaque again once it has stood beside the line of sight or behind the subject as
// long. The subject is the hero, or the slime while the death camera follows it; the first
// check of a new subject's shot takes what stands in its sight at once.
TEST_F(DemoBattleSight, AFighterBetweenTheEyeAndTheShotsSubjectIsSeeThroughWhileItStandsThere) {
  ASSERT_TRUE(session.started && written);
  ASSERT_NO_FATAL_FAILURE(HoldTheFight());
  game::CFMaster& hero = *Battle().Hero();
  game::CFEnemy& slime = *Battle().Enemy(0);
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
  const game::CFightingMan* shotBefore = &hero;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.placement);
    game::CFightingMan& subject = c.slimeIsSubject ? static_cast<game::CFightingMan&>(slime) : hero;
    game::CFightingMan& other = c.slimeIsSubject ? static_cast<game::CFightingMan&>(hero) : slime;
    Stand(subject, 0.0f, 0.0f);
    Stand(other, c.otherX, c.otherY);
    if (c.slimeIsSubject) Camera().Follow(slime.ModelNode(), 16.0f, 12.0f);
    else Camera().ResetFollow();
    LookAtTheSubject(subject);
    ASSERT_EQ(Camera().ShotSubject(Battle()), &subject);
    const float opacity = c.between ? game::kSeeThroughOpacity : 1.0f;
    ASSERT_NO_FATAL_FAILURE(Steps(1));
    if (&subject != shotBefore) {
      EXPECT_FLOAT_EQ(SeeThroughTestOpacity(other), opacity) << "at the new shot's first step";
    }
    shotBefore = &subject;
    ASSERT_NO_FATAL_FAILURE(Steps(game::CBattleCamera::kSeeThroughHoldTicks - 1));
    EXPECT_FLOAT_EQ(SeeThroughTestOpacity(other), opacity);
    EXPECT_FLOAT_EQ(SeeThroughTestOpacity(subject), 1.0f);
  }
  Camera().ResetFollow();
}

// The slime at the edge of the hero's line of sight: what it shows changes only once it has stood
// in the way, or out of it, for the hold; stepping in and out within the hold keeps one look,
// and with the player's see-through switch off it never turns see-through.
TEST_F(DemoBattleSight, AFighterKeepsItsLookUntilItHasStoodInOrOutOfTheWayForTheHold) {
  ASSERT_TRUE(session.started && written);
  constexpr int kHold = game::CBattleCamera::kSeeThroughHoldTicks;
  const float kIn = 0.0f, kOut = 120.0f;  // the slime's x, 150 south of the hero
  struct Stretch {
    float slimeX;
    int steps;
  };
  const struct {
    const char* what;
    bool switchOn;
    float startX;  // where the slime has stood long enough to show as it does there
    std::vector<Stretch> stretches;
    float opacityAfter;
  } cases[] = {
      {"in the way for less than the hold", true, kOut, {{kIn, kHold - 1}}, 1.0f},
      {"in the way for the hold", true, kOut, {{kIn, kHold}}, game::kSeeThroughOpacity},
      {"out of the way for less than the hold", true, kIn, {{kOut, kHold - 1}}, game::kSeeThroughOpacity},
      {"out of the way for the hold", true, kIn, {{kOut, kHold}}, 1.0f},
      {"in and out again and again within the hold, opaque", true, kOut,
       {{kIn, kHold - 2}, {kOut, 2}, {kIn, kHold - 1}, {kOut, 1}, {kIn, kHold - 1}, {kOut, 3}},
       1.0f},
      {"out and in again and again within the hold, see-through", true, kIn,
       {{kOut, kHold - 1}, {kIn, 1}, {kOut, kHold - 2}, {kIn, 2}, {kOut, kHold - 1}, {kIn, 1}},
       game::kSeeThroughOpacity},
      {"in the way long after, the switch off", false, kOut, {{kIn, 3 * kHold}}, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case a battle of its own, which takes the switch as it starts.
    if (gameMain) ASSERT_NO_FATAL_FAILURE(EndTheBattle());
    else gameMain = NewGameInTheField();
    gameMain->settings->switchB = c.switchOn ? 1 : 0;
    ASSERT_NO_FATAL_FAILURE(HoldTheFight());
    game::CFMaster& hero = *Battle().Hero();
    game::CFEnemy& slime = *Battle().Enemy(0);
    Stand(hero, 0.0f, 0.0f);
    Stand(slime, c.startX, -150.0f);
    LookAtTheSubject(hero);
    ASSERT_NO_FATAL_FAILURE(Steps(kHold));
    const bool startsIn = c.switchOn && c.startX == kIn;
    ASSERT_FLOAT_EQ(SeeThroughTestOpacity(slime), startsIn ? game::kSeeThroughOpacity : 1.0f);
    for (const Stretch& stretch : c.stretches) {
      Stand(slime, stretch.slimeX, -150.0f);
      ASSERT_NO_FATAL_FAILURE(Steps(stretch.steps));
    }
    EXPECT_FLOAT_EQ(SeeThroughTestOpacity(slime), c.opacityAfter);
    EXPECT_FLOAT_EQ(SeeThroughTestOpacity(hero), 1.0f);
  }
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
