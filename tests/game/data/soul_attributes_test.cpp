/*
 * Tests the attributes of CGDManSoul, each an entry of id, base and bonus whose total is clamped
 * at zero. Changes to an absent id return -1. Some values are held below a paired maximum when
 * they rise, and percentage scaling is done in whole numbers. The equipment tests register item
 * definitions in the global game database, so that Equip, Unequip and PreviewAttributeWithItem can
 * look up an item by type and id and apply or take back its worn effects.
 */
#include <gtest/gtest.h>

#include "data_fixtures.h"
#include "game/data/man_soul.h"

namespace {

using data_test::SoulWith;
using game::AttributeEntry;
using game::CGDManSoul;
using game::EffectRecord;

TEST(SoulAttributes, TotalsAreBasePlusBonusNeverBelowZero) {
  // Each entry is {id, base, bonus}.
  auto soul = SoulWith<CGDManSoul>({{9, 40, 5}, {10, 3, -8}});
  int base = -1;
  EXPECT_EQ(soul.GetAttribute(9, &base), 45);
  EXPECT_EQ(base, 40);
  // 3 + (-8) is -5, so the total reads 0 while the base is still reported as 3.
  EXPECT_EQ(soul.GetAttribute(10, &base), 0);
  EXPECT_EQ(base, 3);
  // For an absent id the total is 0 and the base output is overwritten with 0, replacing the -1 it
  // held.
  EXPECT_EQ(soul.GetAttribute(11, &base), 0);
  EXPECT_EQ(base, 0);
}

TEST(SoulAttributes, ChangesToAnAbsentAttributeAreRefusedAndChangeNothing) {
  auto soul = SoulWith<CGDManSoul>({{9, 40, 5}});
  EffectRecord record{.id = 11, .value = 5};
  // Each mutating call refuses the same way, and the effect record's applied amount stays 0.
  EXPECT_EQ(soul.AddAttributeBonus(11, 5), -1);
  EXPECT_EQ(soul.SetAttributeTotal(11, 5), -1);
  EXPECT_EQ(soul.SetAttributeBase(11, 5), -1);
  EXPECT_EQ(soul.ScaleAttribute(11, 150), -1);
  EXPECT_EQ(soul.ApplyAttributeEffect(record), -1);
  EXPECT_EQ(record.applied, 0);
  ASSERT_EQ(soul.attributes.size(), 1u);
  EXPECT_EQ(soul.attributes[0].Total(), 45);
}

TEST(SoulAttributes, HealingStopsAtTheMaximumExactly) {
  // 6 is held below 5, 8 below 7 and 17 below 18; other values are not held.
  auto soul = SoulWith<CGDManSoul>({{5, 100, 0}, {6, 60, 10}, {7, 30, 0}, {8, 25, 0}, {9, 10, 0}});
  int applied = 0;
  // Attribute 6 totals 60 + 10 = 70 under a maximum of 100, so only 30 of the 500 is applied and
  // the call still returns 1.
  EXPECT_EQ(soul.AddAttributeBonus(6, 500, &applied), 1);
  EXPECT_EQ(applied, 30);
  EXPECT_EQ(soul.GetAttribute(6), 100);
  int change = 0;
  // Attribute 8 starts at 25 and its maximum, attribute 7, is 30, so raising the base to 90
  // changes the total by only 5.
  soul.SetAttributeBase(8, 90, &change);
  EXPECT_EQ(change, 5);
  EXPECT_EQ(soul.GetAttribute(8), 30);
  // Attribute 9 has no maximum, so 10 + 500 = 510 stands.
  soul.AddAttributeBonus(9, 500);
  EXPECT_EQ(soul.GetAttribute(9), 510);
  // Lowering is never held.
  soul.SetAttributeTotal(6, 7, &change);
  // The change is the new total minus the old: 7 - 100.
  EXPECT_EQ(change, -93);
  EXPECT_EQ(soul.GetAttribute(6), 7);
}

TEST(SoulAttributes, PercentagesAreExact) {
  // 90 percent of 100 is 90: the change is computed in whole numbers, not in floating point,
  // where (0.9 - 1) x 100 truncates to -9.
  auto soul = SoulWith<CGDManSoul>({{9, 80, 20}});
  int negated = 0;
  int total = 0;
  // A total of 100 scaled to 90 percent loses 10, which is reported as a positive 10. The loss is
  // taken from the bonus (20 to 10) and the base stays 80.
  EXPECT_EQ(soul.ScaleAttribute(9, 90, &negated, &total), 1);
  EXPECT_EQ(negated, 10);
  EXPECT_EQ(total, 90);
  EXPECT_EQ(soul.attributes[0].bonus, 10);

  // An effect's percentage counts on the base.
  EffectRecord percent{.id = 9, .valueKind = game::kValuePercent, .value = 150};
  int applied = 0;
  // 150 percent of base 80 is 120, so 40 is added, taking the total from 90 to 130. The record
  // stores -40 as its applied amount.
  EXPECT_EQ(soul.ApplyAttributeEffect(percent, &applied), 1);
  EXPECT_EQ(applied, 40);
  EXPECT_EQ(percent.applied, -40);
  EXPECT_EQ(soul.GetAttribute(9), 130);

  EffectRecord status{.kind = game::kEffectStatus, .id = 9, .value = 5};
  // An effect of status kind is not applied as an attribute change: it returns 0 and the total
  // stays 130.
  EXPECT_EQ(soul.ApplyAttributeEffect(status), 0);
  EXPECT_EQ(soul.GetAttribute(9), 130);
}

TEST(SoulAttributes, FillToMaximumCoversTheEightPairs) {
  const std::pair<int, int> pairs[] = {{6, 5}, {8, 7}, {17, 18}, {19, 20}, {26, 27}, {28, 29}, {30, 31}, {32, 33}};
  for (const auto& [value, maximum] : pairs) {
    auto soul = SoulWith<CGDManSoul>({{value, 3, 4}, {maximum, 70, 7}});
    // The value's total of 3 + 4 rises to its maximum's total of 70 + 7 = 77 through the bonus
    // alone, since the base stays 3.
    EXPECT_EQ(soul.FillToMaximum(value), 1) << value;
    EXPECT_EQ(soul.GetAttribute(value), 77) << value;
    EXPECT_EQ(soul.FindAttribute(value)->base, 3) << value;
  }
  auto soul = SoulWith<CGDManSoul>({{9, 3, 0}, {10, 50, 0}, {5, 50, 0}});
  // Attribute 9 is not one of the eight listed values, and attribute 6 is absent even though its
  // maximum 5 exists, so both return 0.
  EXPECT_EQ(soul.FillToMaximum(9), 0);
  EXPECT_EQ(soul.FillToMaximum(6), 0);
  EXPECT_EQ(soul.GetAttribute(9), 3);
}

class SoulEquipment : public data_test::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    auto& items = game::g_gameDataBase.items;
    // Item type 1, id 7, raises attribute 9 by 10 and attribute 10 by 5. The effect built with a
    // third argument of 0 is the one that stays when the item comes off.
    items.push_back(data_test::ItemDef(1, 7, {data_test::WornEffect(9, 10), data_test::WornEffect(10, 5, 0)}));
    items.push_back(data_test::ItemDef(1, 8, {data_test::WornEffect(9, 3)}));
    items.push_back(data_test::ItemDef(6, 2, {data_test::WornEffect(11, 4)}));
    items.push_back(data_test::ItemDef(7, 7, {data_test::WornEffect(9, 50)}));
  }
  game::CGDManSoul soul = SoulWith<CGDManSoul>({{9, 20, 0}, {10, 20, 0}, {11, 20, 0}});
};

TEST_F(SoulEquipment, WearingAnItemAppliesItsPermanentEffects) {
  EXPECT_EQ(soul.Equip(1, 7), 1);
  EXPECT_EQ(soul.GetAttribute(9), 30);
  EXPECT_EQ(soul.GetAttribute(10), 25);
  EXPECT_EQ(soul.equippedIds[game::EquipmentSlot(1)], 7);
  EXPECT_EQ(soul.Equip(6, 2), 1);
  // Type 6 wears in slot 0 of equippedIds.
  EXPECT_EQ(game::EquipmentSlot(6), 0);
  EXPECT_EQ(soul.equippedIds[0], 2);
  EXPECT_EQ(soul.GetAttribute(11), 24);
}

TEST_F(SoulEquipment, EquipOverEquipTakesTheFirstItemBackBeforeTheSecondApplies) {
  soul.Equip(1, 7);
  std::optional<game::GDItemDef> old;
  // The old item comes back with its effects' applied amounts reset to 0. Attribute 9 reads 20 +
  // 10 - 10 + 3 = 23.
  EXPECT_EQ(soul.Equip(1, 8, &old), 1);
  ASSERT_TRUE(old.has_value());
  EXPECT_EQ(old->Id(), 7);
  EXPECT_EQ(old->effects[0].applied, 0);
  EXPECT_EQ(soul.GetAttribute(9), 23);
  // The effect without revert stays when its item comes off.
  EXPECT_EQ(soul.GetAttribute(10), 25);
  EXPECT_EQ(soul.equippedIds[game::EquipmentSlot(1)], 8);
}

TEST_F(SoulEquipment, UnequipTakesTheEffectsBack) {
  soul.Equip(1, 8);
  std::optional<game::GDItemDef> removed;
  EXPECT_EQ(soul.Unequip(1, &removed), 1);
  EXPECT_EQ(removed->Id(), 8);
  EXPECT_EQ(soul.GetAttribute(9), 20);
  EXPECT_EQ(soul.equippedIds[game::EquipmentSlot(1)], 0);
  // Unequipping an empty slot of a wearable type still returns 1 and leaves the output empty. Type
  // 7 returns 0.
  EXPECT_EQ(soul.Unequip(1, &removed), 1);
  EXPECT_FALSE(removed.has_value());
  EXPECT_EQ(soul.Unequip(7), 0);
}

TEST_F(SoulEquipment, OnlyKnownItemsOfTypesOneToSixAreWorn) {
  // Item 7 exists as type 1 and as type 7, yet type 7 is refused and type 2 finds no match.
  // Unknown id 99 is refused too. All three leave every slot empty.
  EXPECT_EQ(soul.Equip(7, 7), 0);
  EXPECT_EQ(soul.Equip(1, 99), 0);
  EXPECT_EQ(soul.Equip(2, 7), 0);
  EXPECT_EQ(soul.GetAttribute(9), 20);
  for (const auto& slot : soul.equipment) EXPECT_FALSE(slot.has_value());
}

TEST_F(SoulEquipment, PreviewAddsTheItemsPermanentEffects) {
  // Preview computes 20 + 10 without equipping: attribute 11 is untouched by the item, an unknown
  // item previews the current total, and the soul itself stays unchanged.
  EXPECT_EQ(soul.PreviewAttributeWithItem(1, 7, 9), 30);
  EXPECT_EQ(soul.PreviewAttributeWithItem(1, 7, 11), 20);
  EXPECT_EQ(soul.PreviewAttributeWithItem(1, 99, 9), 20);
  EXPECT_EQ(soul.GetAttribute(9), 20);
}

}  // namespace
