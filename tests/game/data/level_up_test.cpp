/*
 * Tests the level-up functions on a hero with a three-level table: the plain and full raises to a
 * level, level-ups earned by experience, forced levels and unlocked records. Attribute 3 of a
 * level's list is the experience threshold for the next level. The full steps also fill current
 * values from their maximums and unlock records.
 */
#include <gtest/gtest.h>

#include "data_fixtures.h"
#include "game/data/level_up.h"

namespace {

using game::AttributeEntry;
using game::CGDMainManSoul;
using game::LevelEntry;

// Ids of the attributes the tests read by name.
constexpr int kLevel = 1;
constexpr int kExperience = 2;
constexpr int kNextExperience = 3;
constexpr int kAttack = 9;
constexpr int kAbilityCost = 23;

// A hero as the set-up leaves it before raising: attributes 1 to 44 at 0, and a table of three
// levels. Level k holds the values of list k - 1.
CGDMainManSoul FreshHero() {
  CGDMainManSoul hero;
  for (int id = 1; id <= 44; ++id) hero.attributes.push_back(AttributeEntry{id, 0, 0});
  hero.levelTable = {
      {{3, 100, 0}, {5, 50, 0}, {7, 20, 0}, {kAttack, 10, 0}, {kAbilityCost, 5, 0}, {19, 3, 0}, {27, 8, 0}},
      {{3, 250, 0}, {5, 60, 0}, {7, 25, 0}, {kAttack, 13, 0}, {kAbilityCost, 7, 0}, {19, 4, 0}, {27, 9, 0}},
      {{3, 450, 0}, {5, 75, 0}, {7, 30, 0}, {kAttack, 17, 0}, {kAbilityCost, 9, 0}, {19, 5, 0}, {27, 11, 0}},
  };
  // Each entry holds a level in its high 16 bits and a record in its low bits. For example, 2 <<
  // 16 | 4 unlocks record 4 at level 2. Record 1 waits for level 7, beyond the table.
  hero.unlockTable = {2 << 16 | 4, 3 << 16 | 6, 7 << 16 | 1};
  return hero;
}

int Total(const CGDMainManSoul& hero, int id) { return hero.GetAttribute(id); }

// The full raise to 2 takes list 1 except 19, and fills 6 from 5 and 26 from 27. Its forced step
// from level 1 sets the experience to list 0's threshold, 100.
TEST(LevelUp, TheFullRaiseTakesEveryValueButNineteenAndFillsAndUnlocks) {
  CGDMainManSoul hero = FreshHero();
  EXPECT_EQ(game::RaiseSoulToLevelFull(&hero, 2), 1);
  EXPECT_EQ(Total(hero, kLevel), 2);
  EXPECT_EQ(Total(hero, 5), 60);
  EXPECT_EQ(Total(hero, 6), 60);
  EXPECT_EQ(Total(hero, 8), 25);
  EXPECT_EQ(Total(hero, kAttack), 13);
  EXPECT_EQ(Total(hero, kAbilityCost), 7);
  EXPECT_EQ(Total(hero, 19), 0);
  EXPECT_EQ(Total(hero, 26), 9);  // filled from 27
  EXPECT_EQ(Total(hero, kNextExperience), 250);
  EXPECT_EQ(Total(hero, kExperience), 100);  // the forced second step lifted it to the threshold
  EXPECT_EQ(hero.unlocked, std::vector<std::int32_t>{4});
}

// The plain raise to 1 copies list 0 except 23. It does not fill 26 and unlocks nothing.
TEST(LevelUp, ThePlainStepKeepsItsListOfBases) {
  CGDMainManSoul hero = FreshHero();
  game::RaiseSoulToLevel(&hero, 1);
  EXPECT_EQ(Total(hero, kAttack), 10);
  EXPECT_EQ(Total(hero, kAbilityCost), 0);  // a level list holding 23 does not change 23
  EXPECT_EQ(Total(hero, 26), 0);
  EXPECT_TRUE(hero.unlocked.empty());
}

// At level 1 the threshold is 100. An experience of 300 passes it to reach level 2, with a
// threshold of 250, and passes that too to reach level 3. That makes two levels, and the
// experience stays 300.
TEST(LevelUp, ExperienceEarnsAsManyLevelsAsItReaches) {
  CGDMainManSoul hero = FreshHero();
  game::RaiseSoulToLevelFull(&hero, 1);
  hero.FindAttribute(kExperience)->base = 300;
  EXPECT_EQ(game::ApplySoulLevelUps(&hero), 2);
  EXPECT_EQ(Total(hero, kLevel), 3);
  EXPECT_EQ(Total(hero, kExperience), 300);
  EXPECT_EQ(Total(hero, kAttack), 17);
  EXPECT_EQ(Total(hero, 6), 75);
  EXPECT_EQ(game::ApplySoulLevelUps(&hero), 0);
}

// Level 3 is the last list, so even a forced step stops there.
TEST(LevelUp, NoLevelBeyondTheEndOfTheTable) {
  CGDMainManSoul hero = FreshHero();
  game::RaiseSoulToLevelFull(&hero, 2);
  hero.FindAttribute(kExperience)->base = 1000000;
  EXPECT_EQ(game::ApplySoulLevelUps(&hero), 1);
  EXPECT_EQ(Total(hero, kLevel), 3);
  EXPECT_EQ(game::ApplySoulLevelUps(&hero), 0);
  EXPECT_EQ(game::LevelUpSoul(&hero, true), 0);
  EXPECT_EQ(Total(hero, kLevel), 3);
}

// The forced step sets the experience base to the threshold, 100, and clears the bonus of 7.
TEST(LevelUp, AForcedLevelSetsTheExperienceToTheThreshold) {
  CGDMainManSoul hero = FreshHero();
  game::RaiseSoulToLevelFull(&hero, 1);
  hero.FindAttribute(kExperience)->bonus = 7;
  EXPECT_EQ(game::LevelUpSoul(&hero, true), 1);
  EXPECT_EQ(Total(hero, kLevel), 2);
  EXPECT_EQ(hero.FindAttribute(kExperience)->base, 100);
  EXPECT_EQ(hero.FindAttribute(kExperience)->bonus, 0);
}

// The step to 3 reports only the record that level unlocks, 6. Record 4 stays unlocked from level
// 2.
TEST(LevelUp, FullStepsCollectTheRecordsTheyUnlock) {
  CGDMainManSoul hero = FreshHero();
  game::RaiseSoulToLevelFull(&hero, 2);
  std::vector<std::int32_t> numbers;
  EXPECT_EQ(game::LevelUpSoulFull(&hero, true, numbers), 1);
  EXPECT_EQ(numbers, std::vector<std::int32_t>{6});
  EXPECT_TRUE(hero.IsRecordUnlocked(4));
  EXPECT_TRUE(hero.IsRecordUnlocked(6));
  EXPECT_FALSE(hero.IsRecordUnlocked(1));
}

// The plain raise refuses level 3 and the full raise refuses level -1, leaving the level at 0.
// Erasing the third attribute removes the threshold, so no forced step is possible.
TEST(LevelUp, RaisesOutsideTheTableOrWithoutASoulAreRefused) {
  CGDMainManSoul hero = FreshHero();
  EXPECT_EQ(game::RaiseSoulToLevel(nullptr, 1), 0);
  EXPECT_EQ(game::RaiseSoulToLevelFull(nullptr, 1), 0);
  EXPECT_EQ(game::RaiseSoulToLevel(&hero, 3), 0);
  EXPECT_EQ(game::RaiseSoulToLevelFull(&hero, -1), 0);
  EXPECT_EQ(Total(hero, kLevel), 0);
  EXPECT_EQ(game::ApplySoulLevelUps(nullptr), 0);

  CGDMainManSoul withoutThreshold = FreshHero();
  withoutThreshold.attributes.erase(withoutThreshold.attributes.begin() + 2);
  EXPECT_EQ(game::LevelUpSoul(&withoutThreshold, true), 0);
}

// The levels here fall, so the number of level-ups stays bounded instead of looping.
TEST(LevelUp, ATableThatLowersTheLevelCannotLoopForEver) {
  CGDMainManSoul hero = FreshHero();
  hero.levelTable = {{{kLevel, 0, 0}}, {{kLevel, -1, 0}}};
  hero.FindAttribute(kExperience)->base = 10;
  EXPECT_LE(game::ApplySoulLevelUps(&hero), 2);
}

}  // namespace
