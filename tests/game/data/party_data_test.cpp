/*
 * Tests the party's inventory and members. Item types map to category lists, ChangeItemCount keeps
 * counts between 1 and 99 and removes an item once it reaches zero, and Clear resets money,
 * members and items. The member tests go through the global game database, where the party's
 * member ids select the hero souls whose statuses are ticked or cleared.
 */
#include <gtest/gtest.h>

#include "data_fixtures.h"
#include "game/data/party_data.h"

namespace {

using game::CGDPartyData;
using game::PartyItem;

TEST(PartyItems, EachTypeHasItsCategory) {
  // Types 8, 7, 6 and 1 map to categories 0 to 3, types 2 and 5 share category 4, and 0, 9 and
  // negative types map to -1, which means no category.
  const std::pair<int, int> cases[] = {{8, 0}, {7, 1}, {6, 2}, {1, 3}, {2, 4}, {5, 4}, {0, -1}, {9, -1}, {-3, -1}};
  for (const auto& [type, category] : cases) EXPECT_EQ(game::PartyItemCategory(type), category) << type;
}

TEST(PartyItems, CountsAreCappedAndEmptyItemsRemoved) {
  CGDPartyData party;
  // The third argument is the type that picks the category list. The second call also returns 1,
  // although 60 + 60 is cut to 99.
  EXPECT_EQ(party.ChangeItemCount(4, 60, 3), 1);
  EXPECT_EQ(party.ChangeItemCount(4, 60, 3), 1);
  ASSERT_EQ(party.categories[4].size(), 1u);
  EXPECT_EQ(party.categories[4][0].count, 99);
  EXPECT_EQ(party.categories[4][0].type, 3);

  // A new entry is capped too: 150 of type 8 goes into category 0 holding 99.
  party.ChangeItemCount(5, 150, 8);
  EXPECT_EQ(party.categories[0][0].count, 99);
  party.ChangeItemCount(4, -98, 3);
  EXPECT_EQ(party.categories[4][0].count, 1);
  // Going from 1 down to 0 removes the entry instead of keeping a zero count.
  party.ChangeItemCount(4, -1, 3);
  EXPECT_TRUE(party.categories[4].empty());

  // Removing an absent item, a type with no category, or a change of 0 each return 0, and none of
  // them creates an entry.
  EXPECT_EQ(party.ChangeItemCount(4, -1, 3), 0);
  EXPECT_EQ(party.ChangeItemCount(4, 5, 9), 0);
  EXPECT_EQ(party.ChangeItemCount(4, 0, 3), 0);
  EXPECT_TRUE(party.categories[4].empty());
}

TEST(PartyItems, ClearEmptiesEverything) {
  CGDPartyData party;
  party.values[CGDPartyData::kMoney] = 70;
  party.members = {1, 2};
  party.ChangeItemCount(1, 1, 1);
  party.Clear();
  EXPECT_EQ(party.Money(), 0);
  EXPECT_TRUE(party.members.empty());
  EXPECT_TRUE(party.categories[3].empty());
}

class PartyMembers : public data_test::GameDataTest {};

// Souls 1 and 3 are members, so their counters drop from 2 to 1. Soul 2 is not listed and member
// id 8 has no soul, so both are passed over.
TEST_F(PartyMembers, StatusTurnsReachEveryMember) {
  auto& database = game::g_gameDataBase;
  for (const int id : {1, 2, 3}) {
    auto hero = data_test::SoulWith({{9, 20, 0}});
    hero.id = id;
    hero.AddStatus(game::EffectRecord{.id = 9, .counter = 2, .value = 5, .revert = 1});
    database.heroSouls.push_back(hero);
  }
  database.party.members = {1, 3, 8};
  database.party.TickMembersStatus();
  EXPECT_EQ(database.FindMainManSoul(1)->statuses.front().counter, 1);
  EXPECT_EQ(database.FindMainManSoul(2)->statuses.front().counter, 2);
  EXPECT_EQ(database.FindMainManSoul(3)->statuses.front().counter, 1);

  // Clearing undoes the status's +5 on soul 1 (25 back to 20), while non-member soul 2 keeps its
  // status and 25.
  database.party.ClearMembersStatus();
  EXPECT_TRUE(database.FindMainManSoul(1)->statuses.empty());
  EXPECT_EQ(database.FindMainManSoul(1)->GetAttribute(9), 20);
  EXPECT_EQ(database.FindMainManSoul(2)->GetAttribute(9), 25);
}

}  // namespace
