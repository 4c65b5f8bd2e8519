/*
 * Tests how hit chances are worked out and how item effects reach souls. HitChance maps a
 * difference to a probability, and RollHitAgainst compares a platform::rand draw from a chosen
 * seed against the chance taken from the user's attribute 16 and the target's attribute 15. The
 * item tests build fighters and apply item effects flagged for the user, the target or the whole
 * group. Timed effects are applied, while a counter of -1 is skipped, and guard entries on a
 * target keep matching effects out.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "data_fixtures.h"
#include "game/data/man_soul.h"
#include "platform/random.h"

namespace {

using game::CGDManSoul;
using game::EffectRecord;
using game::kEffectOnGroup;
using game::kEffectOnTarget;
using game::kEffectOnUser;

TEST(SoulHitRoll, ChanceByDifference) {
  // Two straight lines meet at 0.3 for a difference of 0. Below it the chance is 0.3 × (d + 50) /
  // 50 (-25 gives 0.15). Above it the chance is 0.3 + 0.7 × d / 50 (25 gives 0.65). Outside ±50 it
  // is clamped to 0 or 1.
  const std::pair<int, double> cases[] = {{-51, 0.0}, {-50, 0.0}, {-25, 0.15}, {-1, 0.294},
                                          {0, 0.3},   {25, 0.65}, {50, 1.0},   {51, 1.0}};
  for (const auto& [difference, chance] : cases)
    EXPECT_NEAR(CGDManSoul::HitChance(difference), chance, 1e-12) << difference;
  // At 0 and 50 the result is exact, not merely near.
  EXPECT_EQ(CGDManSoul::HitChance(0), 0.3);
  EXPECT_EQ(CGDManSoul::HitChance(50), 1.0);
}

// A seed whose first draw is `value`.
unsigned SeedDrawing(int value) {
  // The search scans seeds upward from 0 and has no bound, so a value no seed produces would loop
  // forever.
  for (unsigned seed = 0;; ++seed) {
    platform::srand(seed);
    if (platform::rand() == value) return seed;
  }
}

TEST(SoulHitRoll, SucceedsWhenTheDrawOverRandMaxIsAtMostTheChance) {
  // At a difference of 0 the chance is 0.3: draws up to 9830 (9830 / 32767 = 0.29999...) hit.
  const CGDManSoul user = data_test::SoulWith<CGDManSoul>({{16, 20, 0}});
  const CGDManSoul target = data_test::SoulWith<CGDManSoul>({{15, 20, 0}});
  platform::srand(SeedDrawing(9830));
  EXPECT_TRUE(user.RollHitAgainst(target));
  platform::srand(SeedDrawing(9831));
  EXPECT_FALSE(user.RollHitAgainst(target));

  // A fixed seed keeps this frequency check repeatable: over 10000 rolls the hit rate must fall
  // within 0.02 of 0.3.
  platform::srand(7);
  int hits = 0;
  for (int roll = 0; roll < 10000; ++roll) hits += user.RollHitAgainst(target);
  EXPECT_NEAR(hits / 10000.0, 0.3, 0.02);
}

class SoulItemUse : public data_test::GameDataTest {
 protected:
  // Attributes 5 and 6 give 100 and 50. Evasion (15) and hit (16) start at 0, a difference of 0.
  static CGDManSoul Fighter() { return data_test::SoulWith<CGDManSoul>({{5, 100, 0}, {6, 50, 0}, {15, 0, 0}, {16, 0, 0}}); }
  CGDManSoul user = Fighter();
  CGDManSoul first = Fighter();
  CGDManSoul second = Fighter();
};

TEST_F(SoulItemUse, UseItemPutsTimedEffectsOnUserAndTarget) {
  const game::GDItemDef item = data_test::ItemDef(8, 1, {
      EffectRecord{.flags = kEffectOnUser, .id = 6, .value = 10},
      EffectRecord{.flags = kEffectOnTarget, .id = 6, .value = -20},
      EffectRecord{.flags = kEffectOnTarget, .id = 6, .counter = -1, .value = -7},  // permanent: not used
  });
  user.FindAttribute(6)->base = 30;
  // The user goes from 30 to 40 and the target from 50 to 30. The permanent -7 is not applied by
  // UseItem.
  user.UseItem(item, &first);
  EXPECT_EQ(user.GetAttribute(6), 40);
  EXPECT_EQ(first.GetAttribute(6), 30);

  // Group effects reach each soul of the group.
  const game::GDItemDef group = data_test::ItemDef(8, 2, {
      EffectRecord{.flags = kEffectOnTarget | kEffectOnGroup, .id = 6, .value = -5}});
  CGDManSoul* const targets[] = {&first, &second};
  // Both group targets take the -5: first goes 30 to 25, second 50 to 45.
  user.ApplyItemEffects(group, &first, {}, targets);
  EXPECT_EQ(first.GetAttribute(6), 25);
  EXPECT_EQ(second.GetAttribute(6), 45);
}

TEST_F(SoulItemUse, BattleUseRollsPerTargetAndReportsEachAttempt) {
  const game::GDItemDef strike = data_test::ItemDef(1, 3, {
      EffectRecord{.flags = kEffectOnTarget | kEffectOnGroup, .id = 6, .value = -10},
      EffectRecord{.flags = kEffectOnTarget, .kind = game::kEffectStatus, .id = 2, .valueKind = game::kValueRemove},
      EffectRecord{.flags = kEffectOnUser, .id = 6, .value = -4},
  });
  CGDManSoul* const targets[] = {&first, &second};

  std::vector<int> outcomes;
  // With the flag true, both targets lose 10 and the user loses 4.
  user.UseItemOnGroups(strike, targets, {}, true, &outcomes);
  EXPECT_EQ(outcomes, (std::vector<int>{0, 0}));  // the removal is no AddStatus attempt
  EXPECT_EQ(first.GetAttribute(6), 40);
  EXPECT_EQ(second.GetAttribute(6), 40);
  EXPECT_EQ(user.GetAttribute(6), 46);

  // Far below the targets' evasion nothing hits: every roll misses.
  first.FindAttribute(15)->base = 60;
  second.FindAttribute(15)->base = 60;
  outcomes.clear();
  // Evasion 60 against hit 0 is a difference of -60, a chance of 0, so the false call applies
  // nothing.
  user.ApplyTargetEffects(strike, targets, false, &outcomes);
  EXPECT_EQ(outcomes, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(first.GetAttribute(6), 40);

  // A target that guards keeps the effect out.
  second.guardMap[0] = {game::GuardEntry{6, 0, game::kEffectAttribute}};
  outcomes.clear();
  // With the flag true, first takes the -10 despite its evasion of 60. Second's guard on attribute
  // effects for id 6 keeps it at 40 and reports 1.
  user.ApplyTargetEffects(strike, targets, true, &outcomes);
  EXPECT_EQ(outcomes, (std::vector<int>{0, 1}));
  EXPECT_EQ(first.GetAttribute(6), 30);
  EXPECT_EQ(second.GetAttribute(6), 40);
}

}  // namespace
