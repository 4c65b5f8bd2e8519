/*
 * Tests the timed status entries a CGDManSoul keeps in statuses. AddStatus applies, keeps,
 * replaces or refuses an effect record and tells which by its answer. TickStatusEffects counts
 * kept entries down and takes back reverting amounts, and the removal and query methods work on
 * the same list. The fixture adds one status definition, kWeakness, to the global database; its
 * entries name attack with revert 1 and defence with revert 0, and they apply the value the status
 * effect carries. A status's definition entries in force are kept in statusEffects at index id -
 * 1.
 */
#include <gtest/gtest.h>

#include "data_fixtures.h"
#include "game/data/man_soul.h"

namespace {

using game::AttributeChange;
using game::CGDManSoul;
using game::EffectRecord;
using game::kEffectAttribute;
using game::kEffectStatus;
using game::kValueAbsolute;
using game::kValueGuard;
using game::kValuePercent;
using game::kValueRemove;

constexpr int kAttack = 9;
constexpr int kDefence = 10;
constexpr int kWeakness = 3;  // a status whose definition lowers attack and defence while it lasts

// A status-kind record: id names a status definition, valueKind and value say how strongly it
// acts, counter how many ticks it lasts.
EffectRecord StatusEffect(int id, int valueKind, int value, int counter) {
  return EffectRecord{.kind = kEffectStatus, .id = id, .counter = counter, .valueKind = valueKind, .value = value};
}

class SoulStatus : public data_test::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    game::GDStatusDef weakness;
    weakness.id = kWeakness;
    weakness.entries = {{kAttack, 0, 1}, {kDefence, 0, 0}};
    game::g_gameDataBase.statuses.push_back(weakness);
  }
  int Total(int id) const { return soul.GetAttribute(id); }

  CGDManSoul soul = data_test::SoulWith<CGDManSoul>({{5, 100, 0}, {6, 50, 0}, {kAttack, 40, 0}, {kDefence, 30, 0}});
};

TEST_F(SoulStatus, AnInstantHealIsClampedAndNotKept) {
  // Counter 0 makes the effect instant: attribute 6 goes 50 + 80 = 130, clamped to 100, nothing is
  // kept, and the answer is 0.
  EXPECT_EQ(soul.AddStatus(EffectRecord{.id = 6, .value = 80}), 0);
  EXPECT_EQ(Total(6), 100);
  EXPECT_TRUE(soul.statuses.empty());
  // An instant effect of the remove kind answers 1.
  EXPECT_EQ(soul.AddStatus(EffectRecord{.id = 6, .valueKind = kValueRemove}), 1);
}

TEST_F(SoulStatus, EntriesAreKeptForStatusesRevertsGuardsAndPeriods) {
  const EffectRecord kept[] = {
      StatusEffect(kWeakness, kValueAbsolute, -5, 2),
      EffectRecord{.id = kAttack, .counter = 2, .value = 1, .revert = 1},
      EffectRecord{.id = kAttack, .counter = 2, .valueKind = kValueGuard},
      EffectRecord{.id = kDefence, .period = 1, .counter = 2, .value = -1},
  };
  // Each has a counter and names a status, reverts, guards or steps on a period, so AddStatus
  // keeps each as its own entry and answers 0.
  for (const EffectRecord& record : kept) EXPECT_EQ(soul.AddStatus(record), 0);
  EXPECT_EQ(soul.statuses.size(), 4u);
}

TEST_F(SoulStatus, AStatusPutsItsDefinitionInForceAndTakesBackWhatReverts) {
  ASSERT_EQ(soul.AddStatus(StatusEffect(kWeakness, kValueAbsolute, -5, 2)), 0);
  // Both definition entries apply the status's -5: attack 40 to 35, defence 30 to 25.
  EXPECT_EQ(Total(kAttack), 35);
  EXPECT_EQ(Total(kDefence), 25);
  EXPECT_EQ(soul.statusEffects[kWeakness - 1].size(), 2u);
  EXPECT_EQ(soul.GetStatusCounter(kEffectStatus, kWeakness), 2);

  std::vector<AttributeChange> changes;
  // A tick answers false while the counter only falls (2 to 1) and true once it reaches 0, which
  // is when reverting amounts are undone.
  EXPECT_FALSE(soul.TickStatusEffects(&changes));
  EXPECT_EQ(soul.GetStatusCounter(kEffectStatus, kWeakness), 1);
  EXPECT_TRUE(soul.TickStatusEffects(&changes));
  // The revert-1 effect on attack is taken back, recorded as the amount it had applied.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].id, kAttack);
  EXPECT_EQ(changes[0].change, -5);
  EXPECT_EQ(Total(kAttack), 40);
  EXPECT_EQ(Total(kDefence), 25);
  // The finished entry stays until the next tick removes it and empties the status's list; defence
  // stays at 25 because its entry does not revert.
  EXPECT_EQ(soul.statuses.size(), 1u);
  soul.TickStatusEffects();
  EXPECT_TRUE(soul.statuses.empty());
  EXPECT_TRUE(soul.statusEffects[kWeakness - 1].empty());
  EXPECT_EQ(Total(kAttack), 40);
}

TEST_F(SoulStatus, ASteppedEffectActsOnItsPeriodAndRevertsAtTheEnd) {
  const EffectRecord poison{.id = kAttack, .period = 2, .counter = 4, .value = -3, .revert = 1};
  ASSERT_EQ(soul.AddStatus(poison), 0);
  // Period 2, counter 4, value -3: applied once on adding (37), then over counters 3, 2, 1 it
  // steps only at 2, giving 34 and one change of -3.
  EXPECT_EQ(Total(kAttack), 37);
  std::vector<AttributeChange> changes;
  for (int turn = 0; turn < 3; ++turn) soul.TickStatusEffects(&changes);  // counters 3, 2, 1
  EXPECT_EQ(Total(kAttack), 34);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].change, -3);
  soul.TickStatusEffects(&changes);  // counter 0: everything taken back
  // At counter 0 both applied -3s revert, back to 40.
  EXPECT_EQ(Total(kAttack), 40);
  soul.TickStatusEffects(&changes);
  EXPECT_TRUE(soul.statuses.empty());
}

TEST_F(SoulStatus, AnEffectWithoutAPeriodNeverSteps) {
  EffectRecord record{.id = kAttack, .counter = 3, .value = 2};
  // Period 0 means no step ever, so StepEffect answers false and the attribute is untouched.
  EXPECT_FALSE(soul.StepEffect(record));
  EXPECT_EQ(Total(kAttack), 40);
}

TEST_F(SoulStatus, GuardsKeepStatusesOut) {
  // A guard of counter 5 is kept; a status of that id is then refused with 2, as is a guard of 4
  // that ends no later, while a guard of 9 outlasting it is accepted.
  ASSERT_EQ(soul.AddStatus(StatusEffect(kWeakness, kValueGuard, 0, 5)), 0);
  EXPECT_EQ(soul.AddStatus(StatusEffect(kWeakness, kValueAbsolute, -5, 2)), 2);
  EXPECT_EQ(soul.AddStatus(StatusEffect(kWeakness, kValueGuard, 0, 4)), 2);
  EXPECT_EQ(soul.AddStatus(StatusEffect(kWeakness, kValueGuard, 0, 9)), 0);  // outlasts the guard
  EXPECT_EQ(Total(kAttack), 40);

  CGDManSoul other = data_test::SoulWith<CGDManSoul>({{kAttack, 40, 0}});
  // A guardMap entry also refuses an attribute effect on the guarded id, answering 2.
  other.guardMap[1] = {game::GuardEntry{kAttack, 0, kEffectAttribute}};
  EXPECT_EQ(other.AddStatus(EffectRecord{.id = kAttack, .counter = 2, .value = 5, .revert = 1}), 2);

  CGDManSoul wearer = data_test::SoulWith<CGDManSoul>({{kAttack, 40, 0}});
  // A worn item's guard of counter -1 refuses the status and a permanent guard, but a timed guard
  // is accepted.
  wearer.equipment[game::EquipmentSlot(4)] =
      data_test::ItemDef(4, 1, {EffectRecord{.kind = kEffectStatus, .id = kWeakness, .counter = -1,
                                              .valueKind = kValueGuard}});
  EXPECT_EQ(wearer.AddStatus(StatusEffect(kWeakness, kValueAbsolute, -5, 2)), 2);
  EXPECT_EQ(wearer.AddStatus(StatusEffect(kWeakness, kValueGuard, 0, 2)), 0);  // a timed guard passes
  EXPECT_EQ(wearer.AddStatus(StatusEffect(kWeakness, kValueGuard, 0, -1)), 2);
}

TEST_F(SoulStatus, AStrongerStatusReplacesAWeakerOne) {
  struct Case {
    int presentKind;
    int presentValue;
    int newValue;
    int result;
  };
  const Case cases[] = {
      {kValueAbsolute, -10, -5, 1},    // weaker: refused
      {kValueAbsolute, -10, 10, 0},    // as strong: replaces
      {kValueAbsolute, -10, -20, 0},
      {kValuePercent, 150, 120, 1},    // |0.2| < |0.5|
      {kValuePercent, 150, 40, 0},     // |-0.6| >= |0.5|
      {7, 0, 5, -1},                   // an unknown value kind answers -1
  };
  // Each case gives a fresh soul one status of counter 3; a second of the same id either replaces
  // it (0, new value kept) or is refused (1, old value kept), and the list holds one entry either
  // way.
  for (const Case& c : cases) {
    CGDManSoul subject = data_test::SoulWith<CGDManSoul>({{kAttack, 40, 0}});
    subject.AddStatus(StatusEffect(kWeakness, c.presentKind, c.presentValue, 3));
    ASSERT_EQ(subject.statuses.size(), 1u);
    EXPECT_EQ(subject.AddStatus(StatusEffect(kWeakness, c.presentKind, c.newValue, 5)), c.result) << c.newValue;
    ASSERT_EQ(subject.statuses.size(), 1u);
    EXPECT_EQ(subject.statuses.front().value, c.result == 0 ? c.newValue : c.presentValue) << c.newValue;
  }
}

TEST_F(SoulStatus, ReplacingTakesTheOldStatusEffectsBack) {
  soul.AddStatus(StatusEffect(kWeakness, kValueAbsolute, -5, 3));
  soul.AddStatus(StatusEffect(kWeakness, kValueAbsolute, -8, 3));
  EXPECT_EQ(Total(kAttack), 32);  // the -5 on attack reverted, the -8 in force
  // The replacement's own two definition entries stand in the status's list in place of the old
  // ones.
  EXPECT_EQ(soul.statusEffects[kWeakness - 1].size(), 2u);
}

TEST_F(SoulStatus, StatusIdsOutsideTheThirtyListsTouchNoList) {
  game::GDStatusDef beyond;
  beyond.id = 31;
  beyond.entries = {{kAttack, 0, 1}};
  game::g_gameDataBase.statuses.push_back(beyond);
  for (const int id : {0, 31, -4, 1000}) {
    // Ids 0, 31, -4 and 1000 fall outside the thirty lists (ids 1 to 30), so SetStatusEffects
    // answers -1 and no definition comes into force, even for 31 which has one; the entries are
    // still kept and vanish after two ticks, with attack left at 40.
    EXPECT_EQ(soul.SetStatusEffects(id, nullptr), -1);
    EXPECT_EQ(soul.AddStatus(StatusEffect(id, kValueAbsolute, -5, 1)), 0);
  }
  EXPECT_EQ(soul.statuses.size(), 4u);
  soul.TickStatusEffects();
  soul.TickStatusEffects();
  EXPECT_TRUE(soul.statuses.empty());
  EXPECT_EQ(Total(kAttack), 40);
}

TEST_F(SoulStatus, RemovingStatusesTakesWhatRevertsBack) {
  soul.AddStatus(StatusEffect(kWeakness, kValueAbsolute, -5, 3));
  soul.AddStatus(EffectRecord{.id = kDefence, .counter = 3, .value = 4, .revert = 1});
  soul.AddStatus(EffectRecord{.id = kDefence, .counter = 3, .value = 2, .revert = 1});
  // Removing the status reverts its attack entry and answers 1; a second call finds nothing and
  // answers -1.
  EXPECT_EQ(soul.RemoveStatus(kEffectStatus, kWeakness), 1);
  EXPECT_EQ(Total(kAttack), 40);
  EXPECT_EQ(soul.RemoveStatus(kEffectStatus, kWeakness), -1);
  // Removing by attribute kind takes both defence entries, undoing +4 and +2; kind 5 matches
  // nothing kept and answers -1.
  EXPECT_EQ(soul.RemoveStatus(kEffectAttribute, kDefence), 1);
  EXPECT_EQ(Total(kDefence), 25);  // the status's non-reverting -5 on defence stays
  EXPECT_TRUE(soul.statuses.empty());
  EXPECT_EQ(soul.RemoveStatus(kEffectAttribute, kDefence), -1);
  EXPECT_EQ(soul.RemoveStatus(5, kDefence), -1);
}

TEST_F(SoulStatus, ClearAllStatusEndsEverythingAtOnce) {
  soul.AddStatus(StatusEffect(kWeakness, kValueAbsolute, -5, 3));
  soul.AddStatus(EffectRecord{.id = kDefence, .period = 1, .counter = 3, .value = 4, .revert = 1});
  // Clearing reverts what reverts: defence 30 - 5 + 4 + 2 ... here 30 - 5 + 4 returns to 25, the
  // status's non-reverting -5 staying.
  soul.ClearAllStatus();
  EXPECT_TRUE(soul.statuses.empty());
  EXPECT_TRUE(soul.statusEffects[kWeakness - 1].empty());
  EXPECT_EQ(Total(kAttack), 40);
  EXPECT_EQ(Total(kDefence), 25);
}

TEST_F(SoulStatus, RemoveFinishedStatusDropsOnlyEntriesAtZero) {
  soul.AddStatus(EffectRecord{.id = kDefence, .counter = 1, .value = 4, .revert = 1});
  soul.AddStatus(EffectRecord{.id = kAttack, .counter = 3, .value = 4, .revert = 1});
  soul.TickStatusEffects();
  // After one tick the defence entry stands at 0, so it is dropped and its +4 reverted (30), while
  // attack, at counter 2, keeps its +4 (44).
  soul.RemoveFinishedStatus();
  ASSERT_EQ(soul.statuses.size(), 1u);
  EXPECT_EQ(soul.statuses.front().id, kAttack);
  EXPECT_EQ(Total(kDefence), 30);
  EXPECT_EQ(Total(kAttack), 44);
}

TEST_F(SoulStatus, QueriesSeeTheEntries) {
  EXPECT_FALSE(soul.HasStatus(kEffectStatus));
  EXPECT_FALSE(soul.HasActiveStatus());
  soul.AddStatus(StatusEffect(kWeakness, kValueAbsolute, -5, 3));
  soul.AddStatus(EffectRecord{.id = kDefence, .counter = 2, .valueKind = kValuePercent, .value = 120, .revert = 1});
  EXPECT_TRUE(soul.HasStatus(kEffectStatus));
  EXPECT_TRUE(soul.HasActiveStatus());
  // GetStatusCounter gives the remaining counter, or 0 when no entry matches.
  EXPECT_EQ(soul.GetStatusCounter(kEffectAttribute, kDefence), 2);
  EXPECT_EQ(soul.GetStatusCounter(kEffectAttribute, kAttack), 0);
  std::vector<int> ids;
  soul.CollectStatusIds(kEffectAttribute, ids);
  EXPECT_EQ(ids, std::vector<int>{kDefence});
}

TEST_F(SoulStatus, InstantEffectsAndAffordability) {
  std::vector<EffectRecord> records = {
      EffectRecord{.flags = game::kEffectOnUser, .id = 6, .period = 1, .counter = -1, .value = -20},
      EffectRecord{.flags = game::kEffectOnUser, .id = kAttack, .counter = -1, .value = 9},  // no period
      EffectRecord{.flags = game::kEffectOnTarget, .id = 6, .period = 1, .counter = -1, .value = 9},
  };
  std::vector<AttributeChange> changes;
  // Only the effect on the user with a period applies: 50 - 20 = 30; the attack one without a
  // period and the one on the target change nothing, so one change is recorded.
  EXPECT_TRUE(soul.ApplyInstantEffects(records, &changes));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].change, -20);
  EXPECT_EQ(Total(6), 30);
  EXPECT_EQ(Total(kAttack), 40);

  const auto costing = [](int cost) {
    return data_test::ItemDef(8, 1, {EffectRecord{.flags = game::kEffectOnUser, .id = 6, .counter = 0, .value = -cost}});
  };
  const game::GDItemDef affordable = costing(30);
  const game::GDItemDef tooDear = costing(31);
  // Affordability compares the item's cost on attribute 6 with its current 30: a cost of 30
  // passes, 31 fails, and a null item fails.
  EXPECT_TRUE(soul.CanAffordItem(&affordable));
  EXPECT_FALSE(soul.CanAffordItem(&tooDear));
  EXPECT_FALSE(soul.CanAffordItem(nullptr));
}

}  // namespace
