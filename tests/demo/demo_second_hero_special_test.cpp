// The second hero's special on the demo, taken from her command menu as a player takes it: the
// blow of it that fells the last slime plays on through the slime's death, and the fight ends won
// as one won by any other blow ends. Her special's own slow motion near its key frames and the
// dying slime's slow motion share the fighters' frame divisors; each changed them on every step
// the other had, and neither the special nor the death ever played on.
#include <gtest/gtest.h>

#include "demo_battle_steps.h"
#include "demo_fixture.h"
#include "game/battle/battle_system.h"
#include "game/battle/hero_fighter.h"
#include "game/battle/hero_move_control.h"
#include "game/data/game_database.h"
#include "game/data/party_leader.h"

namespace {

using namespace demo_testing;
using game::CMasterState;

constexpr int kExperienceAttribute = 2;
constexpr int kKillsAttribute = 26;
constexpr int kMostMagicAttribute = 7, kMagicAttribute = 8;
constexpr int kMagicForTheSpecials = 5000;
// One special plays in well under this many steps, its slow motion and the slime's death with it.
constexpr int kSpecialSteps = 1500;

class DemoSecondHeroSpecial : public DemoBattleEnds {};

TEST_F(DemoSecondHeroSpecial, FellingTheLastSlimePlaysOnToTheWonFightsEnd) {
  auto gameMain = StartGame();
  gameMain->NewGame(1);
  EnterTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  gameMain->ChangeLeaderAttribute(kMostMagicAttribute, 0, kMagicForTheSpecials);
  gameMain->ChangeLeaderAttribute(kMagicAttribute, 0, kMagicForTheSpecials);
  game::CGDMainManSoul& leader = *game::FindPartyLeader(game::g_gameDataBase);
  const int experience = leader.GetAttribute(kExperienceAttribute);
  const int kills = leader.GetAttribute(kKillsAttribute);
  ASSERT_NO_FATAL_FAILURE(AskForTheBattle(*gameMain, BattleKind::kConsoleFight));
  ASSERT_EQ(gameMain->mode, game::kModeBattle);
  game::CBattleSys& battle = *gameMain->battleSystem;
  ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
  ASSERT_FALSE(battle.Hero()->IsFirstHero());

  const game::CFEnemy& slime = *battle.Enemy(0);
  bool felled = false;
  for (int special = 0; special < 10 && !felled; ++special) {
    StepWhile(kSpecialSteps, [&battle] {
      return battle.IsInBattle(nullptr) && battle.stateCode != CMasterState::kSecondNormal;
    });
    StepWhileTheHeroIsHeld(battle);
    // Faced before the stance is taken: the stance marks no enemy.
    ASSERT_NO_FATAL_FAILURE(FaceTheEnemy(battle, 40.0f));
    ASSERT_NO_FATAL_FAILURE(TakeTheCommand(battle, CMasterState::kCommandSong, CMasterState::kSpecialStance));
    demo_testing::DemoClick(320, 240);
    ASSERT_EQ(battle.stateCode, CMasterState::kSongPlaying) << "the special did not start";
    // The special plays its blows to its end, the slime felled by one of them or not.
    StepWhile(kSpecialSteps, [&battle] {
      return battle.IsInBattle(nullptr) && battle.stateCode == CMasterState::kSongPlaying;
    });
    ASSERT_NE(battle.stateCode, CMasterState::kSongPlaying) << "the special never ended, the slime "
                                                                << (game::IsDead(slime) ? "felled" : "standing");
    felled = game::IsDead(slime);
    if (!felled) {
      demo_testing::DemoInput("0 mouse_down right 320 240\n0 mouse_up right 320 240\n");  // out of the stance
    }
  }
  ASSERT_TRUE(felled) << "no special felled the slime";

  // The slime's death plays out, and the fight ends won as the victory's views are clicked
  // through.
  ClickWhile(3000, [&gameMain] { return gameMain->mode == game::kModeBattle; });
  EXPECT_FALSE(battle.IsInBattle(nullptr)) << "the won fight never ended";
  StepToARestingScreen(*gameMain);
  EXPECT_EQ(gameMain->mode, game::kModeField);
  EXPECT_GT(leader.GetAttribute(kExperienceAttribute), experience);
  EXPECT_EQ(leader.GetAttribute(kKillsAttribute), kills + 1);
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

}  // namespace
