// Enemy behaviours that reach beyond one enemy: throwing at the hero, curing allies and the
// escape points on the arena's outline.
#include "game/battle/enemy_behaviours.h"

#include "enemy_fixture.h"
#include "game/battle/thrown_weapons.h"

namespace {

using enemy_test::EnemyTest;
using game::CFEnemy;

// The weapon file is named after the enemy model's id, and the action set drops the bare-handed
// attacks 131-133 for 151, which the assertion below shows gives fighting class 2.
TEST_F(EnemyTest, AThrowerThrowsAtTheHeroInsteadOfHitting) {
  write("creature/battle/weapon/_E311W.MCB", formats::mcbBinary(mcb_sample::walker()));
  auto actions = enemy_test::EnemyActions({131, 132, 133});
  actions.push_back(enemy_test::ActionWords(151, 2, 2, 21, 29));
  WriteEnemyActions(actions);
  // Attribute 9 of the soul becomes the thrown shot's damage, checked as 45 below.
  game::g_gameDataBase.enemySouls[0].attributes.push_back({9, 45, 0});
  Start(1);
  CFEnemy& enemy = Enemy();
  ASSERT_EQ(enemy.fightClass, 2);
  EXPECT_EQ(game::DeliverAttack(enemy), 0);
  ASSERT_EQ(battle->shots.size(), 1u);
  const game::CXShot& shot = *battle->shots[0];
  EXPECT_EQ(shot.damage, 45);
  // The shot's speed is one of three values; any of them passes.
  EXPECT_TRUE(shot.Speed() == 25.0f || shot.Speed() == 20.0f || shot.Speed() == 15.0f) << shot.Speed();
  EXPECT_EQ(shot.TrailOn(), 1);
}

// Style flag 12 is on; the lone enemy is left at 10 HP (50 less 40) and still finds no ally.
TEST_F(EnemyTest, CuresGoOnlyToAWeakAllyOfAnotherEnemy) {
  WriteStyle({12});
  Start(1);
  CFEnemy& alone = Enemy();
  alone.ChangeHP(-40, nullptr);
  EXPECT_FALSE(game::FindWeakAlly(alone)) << "with a single enemy no ally is cured";
}

// Enemy 1 drops to 10 HP; enemy 0 picks it as target, and once enemy 0 is in the approach-for-cure
// state, enemy 2 must not pick the same ally.
TEST_F(EnemyTest, AWeakAllyIsTheNearestNotYetApproached) {
  WriteStyle({12});
  Start(3);
  Enemy(1).ChangeHP(-40, nullptr);
  ASSERT_TRUE(game::FindWeakAlly(Enemy(0)));
  EXPECT_EQ(Enemy(0).target, &Enemy(1));
  game::CUnitState::ChangeState(Enemy(0), game::UnitState<game::CUnitApproachForCureAlly>());
  EXPECT_FALSE(game::FindWeakAlly(Enemy(2))) << "another enemy is already on its way";
  game::CureTarget(Enemy(0));
  // Curing lifts enemy 1 above the 10 HP it was left with and starts enemy 0's cure cooldown.
  EXPECT_GT(Hp(Enemy(1)), 10);
  EXPECT_GT(Enemy(0).GetTimer(game::CFightingMan::kTimerCureCooldown), 0);
}

TEST_F(EnemyTest, EscapePointsAreTheArenaOutlineAwayFromTheTarget) {
  Start(1);
  const auto points = game::EscapePoints(*battle);
  ASSERT_EQ(points.size(), 4u) << "the four corners of the square floor";
  for (const auto& p : points) {
    EXPECT_NEAR(std::fabs(p[0]), 500.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(p[1]), 500.0f, 1e-3f);
  }
  CFEnemy& enemy = Enemy();
  game::ChooseEscapePoint(enemy);
  EXPECT_NEAR(std::fabs(enemy.moveTarget[0]), 500.0f, 1e-3f) << "a corner was chosen";
  // Distance from the enemy to the corner it chose.
  const float own = std::hypot(enemy.moveTarget[0] - enemy.position[0], enemy.moveTarget[1] - enemy.position[1]);
  for (const auto& p : points) {
    const float mine = std::hypot(p[0] - enemy.position[0], p[1] - enemy.position[1]);
    const float hero = std::hypot(p[0] - battle->Hero()->position[0], p[1] - battle->Hero()->position[1]);
    // Only corners at least as far from the hero as from the enemy bound the choice: the chosen
    // one must be no farther than any of them.
    if (hero >= mine) {
      EXPECT_LE(own, mine + 1e-3f) << "the nearest corner the hero is not nearer to";
    }
  }
}

}  // namespace
