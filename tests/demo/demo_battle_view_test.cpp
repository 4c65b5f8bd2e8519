// The fight in view on the demo, through the game's own battles: the level view the battle opens
// with, turned toward the slime, finds it at its centre, where the specials take their target,
// and shows most of it beside and over the hero all through a close fight; a slime's death lasts
// until it lies, whatever brings it down.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "demo_fixture.h"
#include "game/battle/battle_camera.h"
#include "game/battle/battle_phases.h"
#include "game/battle/battle_script.h"
#include "game/battle/battle_system.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/enemy_states.h"
#include "game/battle/fighter_message.h"
#include "game/battle/hero_fighter.h"
#include "game/battle/hero_move_control.h"
#include "game/effects/player_hero.h"
#include "game/flow/battle_control.h"

namespace {

using namespace demo_testing;
using game::CMasterState;

class DemoBattleView : public DemoData {
 protected:
  // A new game in the village, in the forest slime's battle (as the console's "FIGHT 2" draws
  // it: the slime fights until it is down or disarmed), or another slime's, stepped into the
  // first hero's control.
  void StartTheFight(int enemyId = demo::kDemoForestEnemyId) {
    if (!gameMain) gameMain = NewGameInTheField();
    ASSERT_EQ(gameMain->mode, game::kModeField);
    gameMain->interactions.encounter.drawn[0] = enemyId;
    gameMain->interactions.encounter.drawnCount = 1;
    gameMain->StartBattle(0, 0);
    ASSERT_EQ(gameMain->mode, game::kModeBattle);
    for (int step = 0; step < 600 && !HeroControls(); ++step) game::GameModeStepCallback(1);
    ASSERT_TRUE(HeroControls()) << "the opening ends in the first hero's control";
  }
  static bool HeroControls() {
    return game::g_battleSystem && game::g_battleSystem->state == game::CMVunState::Instance() &&
           game::g_battleSystem->stateCode == CMasterState::kNormal;
  }
  static game::CBattleSys& Battle() { return *game::g_battleSystem; }
  void EndTheBattle() {
    gameMain->Battle()->End();
    for (int step = 0; step < 60 && gameMain->mode != game::kModeField; ++step) game::GameModeStepCallback(1);
    ASSERT_EQ(gameMain->mode, game::kModeField);
  }
  std::unique_ptr<game::CGameMain> gameMain;
};

// The orbit's view as the hero's control sets it up, level, turned so that the hero faces the
// enemy: as the player turns the view with the mouse, without raising it.
void ViewTestTurnToward(const game::CFightingMan& hero, const game::CFightingMan& enemy) {
  float direction[3] = {enemy.position[0] - hero.position[0], enemy.position[1] - hero.position[1], 0.0f};
  const float length = std::hypot(direction[0], direction[1]);
  direction[0] /= length;
  direction[1] /= length;
  game::CBattleCamera& camera = *game::CBattleCamera::Instance();
  camera.InitOrbit(direction);
  camera.Update(game::g_battleSystem, -1);
}

// The enemy's share of the screen seen past the hero: of the screen points (every fourth in
// each direction) where the enemy's body lies, those where it is nearer than the hero's.
float ViewTestEnemyShareSeen(const game::CFightingMan& hero, const game::CFightingMan& enemy) {
  const std::vector<QxNodeHandle> enemyNodes = enemy.PartMeshes();
  std::vector<QxNodeHandle> both = hero.PartMeshes();
  both.insert(both.end(), enemyNodes.begin(), enemyNodes.end());
  int under = 0, seen = 0;
  for (int y = 0; y < 480; y += 4)
    for (int x = 0; x < 640; x += 4) {
      if (!QxViewportPickNode(0, enemyNodes.data(), static_cast<int>(enemyNodes.size()), 0, x, y, nullptr, nullptr,
                              nullptr, nullptr))
        continue;
      ++under;
      QxNodeHandle nearest = 0;
      QxViewportPickNode(0, both.data(), static_cast<int>(both.size()), 0, x, y, &nearest, nullptr, nullptr, nullptr);
      seen += std::find(enemyNodes.begin(), enemyNodes.end(), nearest) != enemyNodes.end();
    }
  return under ? static_cast<float>(seen) / static_cast<float>(under) : 0.0f;
}

// All through a close fight with the forest slime, the view the battle opens with, turned
// toward the slime and level, has the slime at its centre, where the shot, the song's marks,
// the lunge and the grab take their target, and shows most of it past the hero (the measure
// of the demo's figures: the hero lower than the eye, the slime higher).
TEST_F(DemoBattleView, TheLevelViewTurnedTowardTheSlimePicksItAndShowsItPastTheHero) {
  ASSERT_TRUE(session.started && written);
  ASSERT_NO_FATAL_FAILURE(StartTheFight());
  game::CFMaster& hero = *Battle().Hero();
  game::CFEnemy& slime = *Battle().Enemy(0);
  int closeLooks = 0;
  for (int step = 0; step < 600; ++step) {
    game::GameModeStepCallback(1);
    ASSERT_TRUE(HeroControls()) << "step " << step;
    if (step % 20 || hero.DistanceTo(slime) > 100.0f) continue;
    ViewTestTurnToward(hero, slime);
    SCOPED_TRACE(::testing::Message() << "step " << step << ", the slime " << hero.DistanceTo(slime) << " away");
    EXPECT_EQ(CMasterState::PickedAtCentre(&Battle()), &slime);
    EXPECT_GT(ViewTestEnemyShareSeen(hero, slime), 0.6f);
    ++closeLooks;
  }
  EXPECT_GT(closeLooks, 20) << "the slime never came up to fight";
}

// The first hero's lunge and grab, taken from their stances (the command menu's buttons) with
// the level view turned toward the forest slime standing within their reach: the slime is
// marked under the cross-hair, a click at the centre closes on it, and in a few tries the lunge
// stuns it, which downs it, and the grab wrests its club from it, the slime reeling as it lets
// it go (each succeeds by chance, as the hero's level weighs against the slime's). Either ends
// the fight won once the hero's move has played: the battle's victory follows. (A grab that
// catches the slime as it comes back into its attack takes the club without the reel, and the
// fight goes on: the fight is then begun again.)
TEST_F(DemoBattleView, TheLungeAndTheGrabLandOnTheForestSlimeFromTheLevelViewAndWinTheFight) {
  ASSERT_TRUE(session.started && written);
  const struct {
    const char* special;
    int command, stance, landed;
  } specials[] = {{"the lunge", CMasterState::kCommandLunge, CMasterState::kLungeStance, game::CFightingMan::kParalysed},
                  {"the grab", CMasterState::kCommandGrab, CMasterState::kGrabStance, game::CFightingMan::kDisarmed}};
  for (const auto& special : specials) {
    SCOPED_TRACE(special.special);
    ASSERT_NO_FATAL_FAILURE(StartTheFight());
    bool landed = false;
    for (int attempt = 0; attempt < 20 && !landed; ++attempt) {
      SCOPED_TRACE(::testing::Message() << "attempt " << attempt);
      if (Battle().Enemy(0)->fightClass == 0) {
        ASSERT_NO_FATAL_FAILURE(EndTheBattle());
        ASSERT_NO_FATAL_FAILURE(StartTheFight());
      }
      game::CFMaster& hero = *Battle().Hero();
      game::CFEnemy& slime = *Battle().Enemy(0);
      ASSERT_EQ(slime.fightClass, 1) << "the forest slime holds its club";
      DemoSteps(40);  // the slime back on its feet
      for (int step = 0; step < 300 && Battle().stateCode != CMasterState::kNormal; ++step)
        game::GameModeStepCallback(1);
      hero.AddMP(200);
      hero.ChangeHP(200, nullptr);  // as fresh as he started
      ASSERT_EQ(Battle().stateCode, CMasterState::kNormal);
      game::CMVunState::Instance()->OnCommand(&Battle(), special.command, 0);
      ASSERT_EQ(Battle().stateCode, special.stance);
      // The slime 70 before the hero, facing him, within the stance's reach.
      float at[3], facing[3];
      QxNodeGetWorldFrame(hero.ModelNode(), at, facing, nullptr);
      const float place[3] = {at[0] + 70.0f * facing[0], at[1] + 70.0f * facing[1], at[2]};
      const float back[3] = {-facing[0], -facing[1], 0.0f};
      QxNodeMatrixFromPlacement(slime.ModelNode(), place, back, nullptr);
      game::GameModeStepCallback(1);
      ViewTestTurnToward(hero, slime);
      game::GameModeStepCallback(1);
      ASSERT_TRUE(CMasterState::IsHighlighted(slime)) << "the slime not marked under the cross-hair";
      DemoClick(320, 240);
      landed = (slime.statusFlags & special.landed) != 0;
      if (landed) break;
      for (int step = 0; step < 300 && Battle().stateCode != special.stance; ++step) game::GameModeStepCallback(1);
      game::CMVunState::Instance()->OnRightButton(&Battle(), 0, 0);  // out of the stance
      for (int step = 0; step < 300 && Battle().stateCode != CMasterState::kNormal; ++step)
        game::GameModeStepCallback(1);
    }
    ASSERT_TRUE(landed);
    for (int step = 0; step < 300 && Battle().state != game::CSysState::Instance(); ++step)
      game::GameModeStepCallback(1);
    EXPECT_EQ(Battle().state, game::CSysState::Instance()) << "the fight goes on";
    EXPECT_EQ(game::CBattleScript::Instance()->outcome, 1) << "not won";
    ASSERT_NO_FATAL_FAILURE(EndTheBattle());
  }
}

// The forest slime's disarm is its own: the story's slime with its club wrested (as no grab of
// the demo can do, its slime being bare-handed) fights on until the hero has held out.
TEST_F(DemoBattleView, OnlyTheForestSlimesDisarmWinsItsFight) {
  ASSERT_TRUE(session.started && written);
  ASSERT_NO_FATAL_FAILURE(StartTheFight(demo::kDemoEnemyId));
  Battle().Enemy(0)->statusFlags |= game::CFightingMan::kDisarmed;
  DemoSteps(5);
  EXPECT_TRUE(HeroControls());
  EXPECT_EQ(game::CBattleScript::Instance()->outcome, 0);
  ASSERT_NO_FATAL_FAILURE(EndTheBattle());
}

// How high the slime's body reaches over its lowest point: its body's box.
float ViewTestBodyHeight(const game::CFEnemy& enemy) {
  std::array<float, 24> corners{};
  QxNodeGetWorldBox(enemy.PartMeshes().front(), nullptr, corners.data(), nullptr);
  float low = corners[2], high = corners[2];
  for (std::size_t corner = 1; corner < 8; ++corner) {
    low = std::min(low, corners[corner * 3 + 2]);
    high = std::max(high, corners[corner * 3 + 2]);
  }
  return high - low;
}

// Whatever brings the slime down, a blow (the shot's, the second hero's strike), a heavy blow or
// a direct one (the song's), on any side it may fall: its death action plays on after it has
// fallen, so that it lies still for a while before its death, and with it the death camera,
// ends.
TEST_F(DemoBattleView, ASlimesDeathLastsUntilItLies) {
  ASSERT_TRUE(session.started && written);
  const struct {
    const char* blow;
    int type;
  } blows[] = {{"a blow", game::FighterMessage::kHit},
               {"a heavy blow", game::FighterMessage::kHeavyHit},
               {"a direct blow", game::FighterMessage::kDirectHit}};
  for (const auto& blow : blows)
    for (int side = 0; side < 6; ++side) {
      SCOPED_TRACE(::testing::Message() << blow.blow << " on side " << side);
      ASSERT_NO_FATAL_FAILURE(StartTheFight());
      game::CFEnemy& slime = *Battle().Enemy(0);
      // Down: its body lower than it stands, as it is only once it has gone over.
      const float downHeight = 0.9f * ViewTestBodyHeight(slime);
      game::FighterMessage message;
      message.type = blow.type;
      message.Set(game::FighterMessage::kStrength, 500);
      message.Set(game::FighterMessage::kSelector, side);
      message.Set(game::FighterMessage::kSecondSelector, side);
      if (slime.ReceiveMessage(message) != 1) {
        ASSERT_NO_FATAL_FAILURE(EndTheBattle());
        continue;  // a heavy blow guarded: no death
      }
      ASSERT_EQ(slime.state, game::UnitState<game::CUnitDie>());
      int lying = 0;
      for (int step = 0; step < 1000 && !(slime.statusFlags & game::CFightingMan::kOutOfFight); ++step) {
        game::GameModeStepCallback(1);
        if (slime.IsActing() && ViewTestBodyHeight(slime) < downHeight) ++lying;
      }
      ASSERT_TRUE(slime.statusFlags & game::CFightingMan::kOutOfFight) << "the death never ended";
      EXPECT_LT(ViewTestBodyHeight(slime), downHeight);
      EXPECT_GE(lying, 10) << "ticks the dying slime lay";
      ASSERT_NO_FATAL_FAILURE(EndTheBattle());
    }
}

}  // namespace
