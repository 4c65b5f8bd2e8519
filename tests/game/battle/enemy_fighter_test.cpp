// The enemy fighter on the real engine: loading with level scaling, hit vertices, fighting
// class, style flags and weapon; effects of performed actions; messages and attack power.
#include "game/battle/enemy_fighter.h"

#include "enemy_fixture.h"
#include "game/effects/player_hero.h"

namespace {

using enemy_test::EnemyTest;
using game::CFEnemy;
using game::FighterMessage;

TEST_F(EnemyTest, LoadsItsSoulModelRangesAndBarAndStartsWaiting) {
  WriteStyle({1, 4});
  Start(1);
  CFEnemy& enemy = Enemy();
  EXPECT_EQ(enemy.loaded, 1);
  EXPECT_EQ(enemy.ModelNumber(), enemy_test::kFirstEnemyId);
  EXPECT_NE(enemy.soul, &game::g_gameDataBase.enemySouls[0]) << "the enemy keeps a copy of the soul";
  EXPECT_EQ(enemy.GetModelName(), "walker");
  EXPECT_EQ(enemy.fightClass, 0) << "the bare-handed attacks 131-133 are owned";
  EXPECT_EQ(enemy.radius, 20.0f);
  EXPECT_NE(enemy.hpBar.Node(), 0u);
  EXPECT_EQ(enemy.hpBar.Percent(), 100);
  EXPECT_EQ(enemy.target, battle->Hero());
  EXPECT_EQ(enemy.state, game::UnitState<game::CUnitWait>());
  EXPECT_EQ(enemy.actionQueue, std::vector<int>{11});
  EXPECT_TRUE(enemy.styleFlags.Contains(1));
  EXPECT_TRUE(enemy.styleFlags.Contains(4));
  EXPECT_EQ(enemy.styleFlags.Count(), 2);
  EXPECT_TRUE(engine.boxes.boxes.empty()) << "every enemy soul has hit vertices";
}
}  // namespace
