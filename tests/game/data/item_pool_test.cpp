/*
 * Tests the item pool. The pool gives each item the party holds a slot in a table of
 * CGDItemPool::kSlotCount entries and keeps each count between 1 and 99. It iterates the party's
 * categories in their order and saves the slots as an "IPOS" block behind a size word. Every test
 * builds the pool over the global database, which the fixture clears. Where slots are checked,
 * expectSlotsSound confirms that each held item still has its own in-range used slot. The
 * damaged-block and bad-size tests show that a refused block numbers the items afresh.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <vector>

#include "data_fixtures.h"
#include "game/data/item_pool.h"
#include "temp_folder.h"
#include "tools/formats/binary_writer.h"

using game::CGDItemPool;
using game::g_gameDataBase;

namespace {

// Closes the files the tests open with tmpfile or fopen once their TemporaryFile ends.
struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using TemporaryFile = std::unique_ptr<std::FILE, CloseFile>;

// Rewinds first because a write leaves the position at the end, then reads every byte.
std::vector<std::uint8_t> fileContents(std::FILE* file) {
  std::rewind(file);
  std::vector<std::uint8_t> bytes;
  for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<std::uint8_t>(c));
  return bytes;
}

// An "IPOS" block: magic, version, then the categories as given (count and slots each).
std::vector<std::uint8_t> block(const std::vector<std::vector<std::int32_t>>& categories, const char* magic = "IPOS",
                                std::int32_t version = 100) {
  // Each category's count is written from the size of its list, so a wrong magic, version or
  // number of categories can still be built.
  formats::BinaryWriter writer;
  writer.bytes(std::string_view(magic, 4)).i32(version);
  for (const auto& slots : categories) {
    writer.i32(static_cast<std::int32_t>(slots.size()));
    for (std::int32_t slot : slots) writer.i32(slot);
  }
  return writer.data();
}

// "IPOS" and version 100, then the words as given.
std::vector<std::uint8_t> rawBlock(std::initializer_list<std::int32_t> words) {
  formats::BinaryWriter writer;
  writer.bytes("IPOS").i32(100);
  for (std::int32_t word : words) writer.i32(word);
  return writer.data();
}

class ItemPool : public data_test::GameDataTest {
 protected:
  // Every held item's slot, in iteration order.
  std::vector<int> slots() {
    std::vector<int> result;
    // FirstItem and NextItem report each item's slot through this pointer.
    int slot = -1;
    for (const game::PartyItem* item = pool->FirstItem(&slot); item; item = pool->NextItem(&slot))
      result.push_back(slot);
    return result;
  }
  // Every held item has its own used slot of the table.
  void expectSlotsSound() {
    // The set catches an item sharing its slot with another.
    std::set<int> seen;
    for (int slot : slots()) {
      EXPECT_GE(slot, 0);
      EXPECT_LT(slot, CGDItemPool::kSlotCount);
      EXPECT_FALSE(pool->IsSlotFree(slot)) << slot;
      EXPECT_TRUE(seen.insert(slot).second) << slot;
    }
  }

  // The pool keeps its items in the party's categories of the global database, and the fixture
  // clears that database before this member is built.
  std::unique_ptr<CGDItemPool> pool = std::make_unique<CGDItemPool>(g_gameDataBase);
};

// The block is a size word of 28 (0x1C), then "IPOS", version 100 (0x64) and five zero category
// counts. That makes 4 + 4 + 4 + 5 * 4 = 32 bytes.
TEST_F(ItemPool, AnEmptyPoolWritesTheThirtyTwoByteBlock) {
  TemporaryFile file(std::tmpfile());
  ASSERT_TRUE(file);
  EXPECT_EQ(pool->WriteSave(file.get()), 32);
  const std::vector<std::uint8_t> expected = {0x1C, 0, 0, 0, 'I', 'P', 'O', 'S', 0x64, 0, 0, 0, 0, 0, 0, 0,
                                              0,    0, 0, 0, 0,   0,   0,   0,   0,    0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(fileContents(file.get()), expected);
}

// A stream opened for reading only and a null stream both report 0 bytes written.
TEST_F(ItemPool, AWriteThatFailsIsNotReportedAsWritten) {
  testing_support::TempFolder folder;
  folder.write("save.sav", {1, 2, 3});
  TemporaryFile readOnly(std::fopen((folder.path / "save.sav").string().c_str(), "rb"));
  ASSERT_TRUE(readOnly);
  EXPECT_EQ(pool->WriteSave(readOnly.get()), 0);
  EXPECT_EQ(pool->WriteSave(nullptr), 0);
}

// Two additions of 60 stop at 99, and 150 also becomes 99. The first three items take slots 0, 1
// and 2. RemoveItem answers 1 only when the item is gone, and the freed slot 1 is taken again by
// the next new item. Asking for slot 40 takes it while it is free. Asking again gets the lowest
// free slot, 3.
TEST_F(ItemPool, CountsStopAtNinetyNineAndNewItemsTakeTheLowestFreeSlot) {
  EXPECT_EQ(pool->AddItem(3, 10, 60, -1), 1);
  EXPECT_EQ(pool->AddItem(3, 10, 60, -1), 1);
  EXPECT_EQ(pool->GetItemCount(3, 10), 99);
  EXPECT_EQ(pool->AddItem(8, 1, 150, -1), 1);
  EXPECT_EQ(pool->GetItemCount(8, 1), 99);
  pool->AddItem(7, 2, 1, -1);  // slot 2
  EXPECT_EQ(pool->GetItemSlot(8, 1), 1);
  EXPECT_EQ(pool->RemoveItem(8, 1, 98), 0);  // less than the count
  EXPECT_EQ(pool->GetItemCount(8, 1), 1);
  EXPECT_EQ(pool->RemoveItem(8, 1, 1), 1);  // exactly the count: gone, slot 1 freed
  EXPECT_EQ(pool->GetItemSlot(8, 1), -1);
  EXPECT_TRUE(pool->IsSlotFree(1));
  pool->AddItem(1, 5, 1, -1);
  EXPECT_EQ(pool->GetItemSlot(1, 5), 1);
  EXPECT_EQ(pool->AddItem(2, 6, 1, 40), 1);  // a free slot given is taken
  EXPECT_EQ(pool->GetItemSlot(2, 6), 40);
  EXPECT_EQ(pool->AddItem(2, 7, 1, 40), 1);  // a used one is not
  EXPECT_EQ(pool->GetItemSlot(2, 7), 3);
  expectSlotsSound();
}

// Types 2 to 5 share a category, so (4,10) finds the item added as (3,10). Type 8 lies elsewhere,
// and types 9 and 0 are refused. The added item sits in the party's category 4.
TEST_F(ItemPool, ItemsAreMatchedByIdWithinTheCategoryOfTheirType) {
  pool->AddItem(3, 10, 5, -1);
  EXPECT_EQ(pool->GetItemCount(4, 10), 5);  // types 2..5 share a category
  EXPECT_EQ(pool->GetItemCount(8, 10), 0);
  EXPECT_EQ(pool->AddItem(9, 1, 1, -1), 0);
  EXPECT_EQ(pool->AddItem(0, 1, 1, -1), 0);
  EXPECT_EQ(g_gameDataBase.party.categories[4].size(), 1u);
}

// Adding -2 to 5 leaves 3, and adding -3 brings it to 0, which removes the item and frees slot 0.
// A new item with 0 or a negative amount is never added, and removing a negative amount answers 0
// without changing the count. That leaves (6,4) alone in category 2.
TEST_F(ItemPool, CountsNeverFallToZeroOrBelowInThePool) {
  pool->AddItem(6, 3, 5, -1);
  EXPECT_EQ(pool->AddItem(6, 3, -2, -1), 1);
  EXPECT_EQ(pool->GetItemCount(6, 3), 3);
  EXPECT_EQ(pool->AddItem(6, 3, -3, -1), 0);  // brought to 0: removed, slot freed
  EXPECT_EQ(pool->GetItemSlot(6, 3), -1);
  EXPECT_TRUE(pool->IsSlotFree(0));
  EXPECT_EQ(pool->AddItem(6, 4, 0, -1), 0);  // a new item of no amount
  EXPECT_EQ(pool->AddItem(6, 4, -5, -1), 0);
  pool->AddItem(6, 4, 7, -1);
  EXPECT_EQ(pool->RemoveItem(6, 4, -5), 0);  // removing a negative amount adds nothing
  EXPECT_EQ(pool->GetItemCount(6, 4), 7);
  EXPECT_TRUE(g_gameDataBase.party.categories[2].size() == 1u);
}

// SetItemCount caps at 99 and removes the item at 0. An item not held is added in the lowest free
// slot, here slot 0, freed by (1,1). A negative count for an item not held adds nothing.
TEST_F(ItemPool, SetItemCountAndReplaceItemKeepTheSlots) {
  pool->AddItem(1, 1, 1, -1);
  pool->AddItem(1, 2, 4, -1);
  pool->SetItemCount(1, 2, 150);
  EXPECT_EQ(pool->GetItemCount(1, 2), 99);
  pool->SetItemCount(1, 1, 0);
  EXPECT_EQ(pool->GetItemSlot(1, 1), -1);
  pool->SetItemCount(1, 3, 2);  // not held: appended in the lowest free slot
  EXPECT_EQ(pool->GetItemSlot(1, 3), 0);
  pool->SetItemCount(1, 9, -1);
  EXPECT_EQ(pool->GetItemSlot(1, 9), -1);

  // The replacement takes over the count of 99 and slot 1, and (1,2) is gone.
  pool->ReplaceItem(1, 2, 7, 20);
  EXPECT_EQ(pool->GetItemCount(1, 2), 0);
  EXPECT_EQ(pool->GetItemCount(7, 20), 99);
  EXPECT_EQ(pool->GetItemSlot(7, 20), 1);

  // Moving to a free slot frees the old one. Slot 512 is outside the table and an item not held
  // has no slot, so both answer 0.
  EXPECT_EQ(pool->SetItemSlot(7, 20, 300, true), 1);
  EXPECT_TRUE(pool->IsSlotFree(1));
  EXPECT_FALSE(pool->IsSlotFree(300));
  EXPECT_EQ(pool->SetItemSlot(7, 20, 512, true), 0);
  EXPECT_EQ(pool->SetItemSlot(7, 21, 5, true), 0);
  expectSlotsSound();
}

// The table is filled with one item per slot. A further item is refused, while an item already
// held still grows, because it needs no new slot.
TEST_F(ItemPool, AFullTableRefusesANewItem) {
  for (int id = 1; id <= CGDItemPool::kSlotCount; ++id) ASSERT_EQ(pool->AddItem(3, id, 1, -1), 1) << id;
  EXPECT_EQ(pool->AddItem(3, 9999, 1, -1), 0);
  EXPECT_EQ(pool->GetItemCount(3, 9999), 0);
  EXPECT_EQ(pool->AddItem(3, 7, 1, -1), 1);  // an item held already still grows
  EXPECT_EQ(pool->GetItemCount(3, 7), 2);
}

// Type 8 items come first in the order added, then type 1, then type 3. Passing null asks for no
// slot, and after the end NextItem stays null.
TEST_F(ItemPool, IterationRunsCategoryByCategoryInTheirOrder) {
  pool->AddItem(3, 1, 1, -1);
  pool->AddItem(1, 2, 1, -1);
  pool->AddItem(8, 3, 1, -1);
  pool->AddItem(8, 4, 1, -1);
  std::vector<int> ids;
  for (const game::PartyItem* item = pool->FirstItem(nullptr); item; item = pool->NextItem(nullptr))
    ids.push_back(item->id);
  EXPECT_EQ(ids, (std::vector<int>{3, 4, 2, 1}));
  EXPECT_EQ(pool->NextItem(nullptr), nullptr);
}

// Four items cost 4 + 28 + 4 * 4 bytes: the size word, the header with five counts, and one slot
// word each. A new pool numbers the items 0 to 3 in iteration order. ReadSave answers the block's
// version, 100, and puts back 7, 0, 511 and 100, so slot 1 is free again.
TEST_F(ItemPool, TheBlockRestoresTheSlotsOverTheSameItems) {
  pool->AddItem(8, 1, 1, 7);
  pool->AddItem(6, 2, 1, 0);
  pool->AddItem(3, 3, 1, 511);
  pool->AddItem(5, 4, 1, 100);
  TemporaryFile file(std::tmpfile());
  ASSERT_EQ(pool->WriteSave(file.get()), 4 + 28 + 4 * 4);
  const std::vector<int> saved = slots();

  pool = std::make_unique<CGDItemPool>(g_gameDataBase);  // numbered afresh: 0, 1, 2, 3
  EXPECT_EQ(slots(), (std::vector<int>{0, 1, 2, 3}));
  std::rewind(file.get());
  EXPECT_EQ(pool->ReadSave(file.get()), 100);
  EXPECT_EQ(slots(), saved);
  EXPECT_TRUE(pool->IsSlotFree(1));
  EXPECT_FALSE(pool->IsSlotFree(511));
}

// Each case first applies the good block, giving slots 7, 9 and 11. The damaged block must then
// leave the items numbered afresh 0, 1 and 2. A block of another version answers its version, 101,
// yet is still not applied.
TEST_F(ItemPool, DamagedBlocksLeaveEveryItemASlotOfItsOwn) {
  pool->AddItem(8, 1, 1, 7);
  pool->AddItem(6, 2, 1, 9);
  pool->AddItem(3, 3, 1, 11);
  const std::vector<std::uint8_t> good = block({{7}, {}, {9}, {}, {11}});
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int result;
  } cases[] = {
      {"empty", {}, 0},
      {"magic only", {'I', 'P', 'O', 'S'}, 0},
      {"another magic", block({{7}, {}, {9}, {}, {11}}, "SOPI"), 0},
      {"another version", block({{7}, {}, {9}, {}, {11}}, "IPOS", 101), 101},
      {"a category missing", block({{7}, {}, {9}, {}}), 0},
      {"a count that is not the party's", block({{7}, {5}, {9}, {}, {11}}), 0},
      {"a negative count", rawBlock({1, 7, -1}), 0},
      {"a huge count", rawBlock({0x7FFFFFFF, 7}), 0},
      {"a slot used twice", block({{7}, {}, {7}, {}, {11}}), 0},
      {"a slot past the table", block({{7}, {}, {512}, {}, {11}}), 0},
      {"a negative slot", block({{7}, {}, {-1}, {}, {11}}), 0},
      {"bytes left over", longer, 0},
      {"slots cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 2), 0},
  };
  for (const auto& c : cases) {
    pool->ParseSaveBlock(good);
    EXPECT_EQ(pool->ParseSaveBlock(c.bytes), c.result) << c.what;
    EXPECT_EQ(slots(), (std::vector<int>{0, 1, 2})) << c.what;  // rebuilt
    expectSlotsSound();
  }
  EXPECT_EQ(pool->ParseSaveBlock(good), 100);
  EXPECT_EQ(slots(), (std::vector<int>{7, 9, 11}));
}

// The size word must be non-negative and at most 28 + 4 * 512. The block must also hold that many
// bytes. Otherwise ReadSave answers 0 and the slots are numbered afresh.
TEST_F(ItemPool, SaveFilesWithABadSizeAreRefused) {
  pool->AddItem(8, 1, 1, 7);
  const std::vector<std::uint8_t> good = block({{7}, {}, {}, {}, {}});
  const struct {
    const char* what;
    std::int32_t size;
    std::size_t present;
  } cases[] = {
      {"a negative size", -4, good.size()},
      {"a size beyond the largest block", 28 + 4 * 512 + 4, good.size()},
      {"fewer bytes than the size", static_cast<std::int32_t>(good.size()), good.size() - 1},
  };
  for (const auto& c : cases) {
    TemporaryFile file(std::tmpfile());
    formats::BinaryWriter writer;
    writer.i32(c.size).bytes(std::string_view(reinterpret_cast<const char*>(good.data()), c.present));
    std::fwrite(writer.data().data(), 1, writer.size(), file.get());
    std::rewind(file.get());
    // Puts the item back in slot 7 before each case, so the renumbering to 0 shows.
    pool->SetItemSlot(8, 1, 7, true);
    EXPECT_EQ(pool->ReadSave(file.get()), 0) << c.what;
    EXPECT_EQ(slots(), std::vector<int>{0}) << c.what;
  }
  TemporaryFile empty(std::tmpfile());
  // An empty file has no size word and is refused as well.
  EXPECT_EQ(pool->ReadSave(empty.get()), 0);
}

// An item added straight through the party has no slot. The next iteration numbers both items
// afresh, and slot 30 becomes 0.
TEST_F(ItemPool, ItemsChangedBehindThePoolGetSlotsAgain) {
  pool->AddItem(8, 1, 1, 30);
  g_gameDataBase.party.ChangeItemCount(2, 1, 8);
  EXPECT_EQ(slots(), (std::vector<int>{0, 1}));
  expectSlotsSound();
}

// The heal raises attribute 6 from 50 to 80 and uses up one of two. The price comes from the
// definition's values[3], and an undefined item costs 0. The worn effect adds 3 to attribute 9, 10
// to 13, and unequipping reverts it. Without a leader, nothing is equipped or used.
TEST_F(ItemPool, TheLeaderEquipsAndUsesItems) {
  using data_test::ItemDef;
  using game::EffectRecord;
  game::CGDMainManSoul leader = data_test::SoulWith({{5, 100, 0}, {6, 50, 0}, {9, 10, 0}});
  leader.id = 4;
  g_gameDataBase.heroSouls.push_back(leader);
  g_gameDataBase.party.members = {4};
  const EffectRecord heal{.flags = game::kEffectOnUser, .id = 6, .counter = 0, .value = 30};
  g_gameDataBase.items = {ItemDef(7, 1, {heal}), ItemDef(2, 5, {data_test::WornEffect(9, 3)})};
  g_gameDataBase.items[0].values[3] = 250;
  game::CGDMainManSoul& hero = g_gameDataBase.heroSouls.front();

  pool->AddItem(7, 1, 2, -1);
  pool->UseItemOnLeader(7, 1);
  EXPECT_EQ(hero.GetAttribute(6), 80);
  EXPECT_EQ(pool->GetItemCount(7, 1), 1);
  pool->UseItemOnLeader(7, 2);  // no definition: nothing used, nothing removed
  EXPECT_EQ(hero.GetAttribute(6), 80);
  EXPECT_EQ(pool->GetItemPrice(7, 1), 250);
  EXPECT_EQ(pool->GetItemPrice(7, 2), 0);

  EXPECT_EQ(pool->EquipOnLeader(2, 5), 1);
  EXPECT_EQ(hero.GetAttribute(9), 13);
  EXPECT_EQ(pool->UnequipFromLeader(2), 1);
  EXPECT_EQ(hero.GetAttribute(9), 10);

  g_gameDataBase.party.members.clear();
  EXPECT_EQ(pool->EquipOnLeader(2, 5), 0);
  pool->UseItemOnLeader(7, 1);
  EXPECT_EQ(pool->GetItemCount(7, 1), 1);
}

}  // namespace
