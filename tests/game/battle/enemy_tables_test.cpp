// The enemies' decision tables: level scaling, distance classes, the moves and attacks
// offered, costs and the timer lengths drawn, and how hits land.
#include "game/battle/enemy_behaviour_tables.h"

#include <gtest/gtest.h>

#include "platform/random.h"

namespace {

TEST(EnemyTables, LevelScalingTruncatesAFloatFactorTimesTheValueInDouble) {
  struct Case {
    int level, value, scaled;
  };
  // 1.13f x 100 in double is 112.99999952: a float product would round up to 113, and a
  // double factor gives 126 for level 14 where the float factor gives 125.
  for (const Case c : {Case{0, 100, 100}, Case{6, 100, 100}, Case{7, 100, 112}, Case{13, 100, 112},
                       Case{14, 100, 125}, Case{49, 100, 190}, Case{56, 100, 203}, Case{90, 100, 203},
                       Case{7, 1, 1}, Case{56, 25, 50}}) {
    EXPECT_EQ(game::ScaleEnemyAttribute(c.value, game::EnemyLevelScale(c.level)), c.scaled) << c.level;
  }
}

TEST(EnemyTables, DistanceClassesByFightingClass) {
  struct Case {
    int fightClass;
    float distance;
    int distanceClass;
  };
  // Own radius 20, hero radius 20: class 0 near 15, far 45; class 1 near 15, far 65; class 2
  // near 70, far 390.
  for (const Case c : {Case{0, 14.9f, 1}, Case{0, 15.0f, 2}, Case{0, 44.9f, 2}, Case{0, 45.0f, 3},
                       Case{1, 64.9f, 2}, Case{1, 65.0f, 3}, Case{2, 69.9f, 1}, Case{2, 389.9f, 2},
                       Case{2, 390.0f, 3}}) {
    EXPECT_EQ(game::TargetDistanceClass(c.distance, 20.0f, 20.0f, c.fightClass), c.distanceClass)
        << c.fightClass << " at " << c.distance;
  }
  // Against an ally of radius 20: below 10 is class 1, below 70 class 2, and 70 or more class 3.
  EXPECT_EQ(game::AllyDistanceClass(9.9f, 20.0f), 1);
  EXPECT_EQ(game::AllyDistanceClass(69.9f, 20.0f), 2);
  EXPECT_EQ(game::AllyDistanceClass(70.0f, 20.0f), 3);
  EXPECT_EQ(game::FacingLimit(0), 30.0f);
  EXPECT_EQ(game::FacingLimit(1), 20.0f);
  EXPECT_EQ(game::FacingLimit(2), 15.0f);
}

TEST(EnemyTables, MovesOfferedByDistanceAndKind) {
  using V = std::vector<int>;
  // The arguments are the distance class and a set of kind bits; class 2 with bits 7 offers
  // nothing.
  EXPECT_EQ(game::MovementCandidates(1, 1 | 2 | 4), (V{107, 110, 108, 109}));
  EXPECT_EQ(game::MovementCandidates(2, 8), (V{116, 115}));
  EXPECT_EQ(game::MovementCandidates(2, 7), V{});
  EXPECT_EQ(game::MovementCandidates(3, 1), V{104});
  // The rare far moves come one time in five (102, 103) and in 25 (97).
  platform::srand(1);
  int rareTwo = 0;
  int rareThree = 0;
  // Over 1000 draws, 105 and 106 always come first, 102 should turn up about 200 times and 97
  // about 40 times.
  for (int i = 0; i < 1000; ++i) {
    const V moves = game::MovementCandidates(3, 2 | 4);
    ASSERT_EQ(moves[0], 105);
    ASSERT_EQ(moves[1], 106);
    rareTwo += moves.size() > 2 && moves[2] == 102;
    rareThree += moves.back() == 97;
  }
  EXPECT_NEAR(rareTwo, 200, 60);
  EXPECT_NEAR(rareThree, 40, 25);
  // Fighting classes 0, 1 and 2 are each offered their own three attacks.
  EXPECT_EQ(game::ClassAttackCandidates(1), (V{141, 142, 143}));
  EXPECT_EQ(game::ClassAttackCandidates(2), (V{151, 152, 153}));
  EXPECT_EQ(game::ClassAttackCandidates(0), (V{131, 132, 133}));
}

TEST(EnemyTables, CostsAndTheRangesOfDrawnTimers) {
  for (const auto& [kind, cost] : std::vector<std::pair<int, int>>{{1, 0}, {2, 40}, {3, 60}, {4, 40}, {5, 40}, {6, 0}})
    EXPECT_EQ(game::MpCost(kind), cost) << kind;
  struct Range {
    int code, low, high;
  };
  // A fixed seed, so 200 draws per code reach both ends of each range every run; code 3 always
  // gives 0.
  platform::srand(1);
  for (const Range r : {Range{4, 20, 50}, Range{5, 10, 30}, Range{6, 20, 40}, Range{7, 20, 40}, Range{8, 40, 70},
                        Range{3, 0, 0}}) {
    int seenLow = 1000, seenHigh = -1;
    for (int i = 0; i < 200; ++i) {
      const int ticks = game::ResumeTicks(r.code);
      seenLow = std::min(seenLow, ticks);
      seenHigh = std::max(seenHigh, ticks);
    }
    EXPECT_EQ(seenLow, r.low) << r.code;
    EXPECT_EQ(seenHigh, r.high) << r.code;
  }
  for (int i = 0; i < 50; ++i) {
    // Each prepare time takes one of two values 5 apart, rising with the fighting class; the power
    // prepare takes one of three.
    const int bare = game::PrepareTicks(0), armed = game::PrepareTicks(1), thrower = game::PrepareTicks(2);
    EXPECT_TRUE(bare == 5 || bare == 10);
    EXPECT_TRUE(armed == 10 || armed == 15);
    EXPECT_TRUE(thrower == 15 || thrower == 20);
    const int power = game::PowerPrepareTicks();
    EXPECT_TRUE(power == 15 || power == 20 || power == 25);
  }
}

TEST(EnemyTables, HowHitsLand) {
  struct Heavy {
    int index, action, side;
  };
  // Index 5 shares index 2's action and side, and 6 and -1 fall back to index 0's 511 on side 0.
  for (const Heavy h : {Heavy{0, 511, 0}, Heavy{1, 514, 3}, Heavy{2, 513, 2}, Heavy{3, 515, 4}, Heavy{4, 516, 5},
                        Heavy{5, 513, 2}, Heavy{6, 511, 0}, Heavy{-1, 511, 0}}) {
    EXPECT_EQ(game::HeavyHitFor(h.index).action, h.action) << h.index;
    EXPECT_EQ(game::HeavyHitFor(h.index).hitSide, h.side) << h.index;
  }
  // 60 is still class 2 and 60.5 is class 3; -59.9 is class 2 and -60 class 4; 120 is class 3,
  // while -120, 120.5 and 180 are class 1.
  for (const auto& [angle, direction] : std::vector<std::pair<float, int>>{
           {120.0f, 3}, {60.5f, 3}, {60.0f, 2}, {0.0f, 2}, {-59.9f, 2}, {-60.0f, 4}, {-119.5f, 4}, {-120.0f, 1},
           {120.5f, 1}, {180.0f, 1}})
    EXPECT_EQ(game::HitDirectionClass(angle), direction) << angle;
  // 90 - 50 x hp / max in whole numbers: 100 of 100 gives 40, 1 of 100 gives 90 because 50 / 100
  // truncates to 0, and a maximum of 0 also gives 90.
  EXPECT_EQ(game::LyingTicks(100, 100), 40);
  EXPECT_EQ(game::LyingTicks(1, 100), 90);
  EXPECT_EQ(game::LyingTicks(5, 0), 90);
  // Defence / 10 - strength: 50 / 10 - 30 = -25, and 500 / 10 - 30 = 20.
  EXPECT_EQ(game::HitDamage(50, 30), -25);
  EXPECT_EQ(game::HitDamage(500, 30), 20);
}

}  // namespace
