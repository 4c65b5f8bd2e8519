// The party's items with their display slots: every held item has one slot of 512 (its place
// in the inventory grids) and no two items share one. The counts live in the party data; the
// pool keeps, per item category (types 8, 7, 6, 1, then 2..5), a slot vector parallel to the
// party's category vector, and saves the slots in the block "IPOS":
//   "IPOS", int32 version 100, then per category in that order an int32 count and the slots.
// In the save file the block is preceded by its int32 size.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

#include "game/data/game_database.h"

namespace game {

class CGDItemPool {
 public:
  static constexpr int kSlotCount = 512;
  static constexpr std::int32_t kSaveVersion = 100;
  // The largest block: magic, version, five counts and a slot for every slot of the table.
  static constexpr std::size_t kMaxSaveBlockSize = 28 + 4 * kSlotCount;

  // Binds the database's party and numbers the items it holds (RebuildSlots).
  explicit CGDItemPool(CGameDataBase& database);
  CGDItemPool(const CGDItemPool&) = delete;
  CGDItemPool& operator=(const CGDItemPool&) = delete;

  // Adds to a held item (at most 99 in all; an item brought to 0 or below is removed), or
  // adds a new item (at most 99) in the given slot, or, for -1 or a slot not free, the lowest
  // free one. 1 when the party holds the item afterwards; 0 for a type outside 1..8, a new
  // item of no positive amount, or a new item when every slot is used.
  int AddItem(int type, int id, int amount, int slot);
  // 0 when not held, or when less than the count is removed; 1 when the item went, its slot
  // freed. A non-positive amount removes nothing.
  int RemoveItem(int type, int id, int amount);
  // Sets the count (at most 99); 0 or below removes the item. A new item takes the lowest
  // free slot.
  void SetItemCount(int type, int id, int count);
  int GetItemCount(int type, int id) const;
  // The item's slot, -1 when not held.
  int GetItemSlot(int type, int id) const;
  // Moves a held item to a slot of the table (the old one freed when asked); 1 when moved.
  int SetItemSlot(int type, int id, int slot, bool freeOld);
  // The whole count of the item becomes the new item, in the old item's slot.
  void ReplaceItem(int type, int id, int newType, int newId);

  // All held items, category by category; null at the end. `slot` (may be null) receives the
  // item's slot.
  const PartyItem* FirstItem(int* slot);
  const PartyItem* NextItem(int* slot);

  const GDItemDef* GetItemDef(int type, int id) const;
  // The price of the item's definition (0 when there is none).
  int GetItemPrice(int type, int id) const;
  // Equips or takes off an item on the party's leader (the item taken off is discarded); 0
  // without a leader or when the soul refuses.
  int EquipOnLeader(int type, int id);
  int UnequipFromLeader(int type);
  // The leader uses one of the item, which is then removed; nothing without a leader or a
  // definition.
  void UseItemOnLeader(int type, int id);

  void FreeAllSlots();
  // Gives the held items consecutive slots from 0, category by category; items beyond the
  // table's size get none (-1).
  void RebuildSlots();
  bool IsSlotFree(int slot) const;

  // The "IPOS" block of the current slots.
  std::vector<std::uint8_t> BuildSaveBlock();
  // Takes the slots of a block: 100 when taken; 0 for another magic or a damaged block (a
  // count that differs from the party's, a slot outside the table or used twice, bytes
  // missing or left over); the version of another version. Every result but 100 leaves the
  // slots rebuilt, so each held item keeps a slot.
  int ParseSaveBlock(std::span<const std::uint8_t> block);
  // Writes the int32 size and the block; the bytes written, 0 when writing failed.
  int WriteSave(std::FILE* file);
  // Reads the int32 size (at most kMaxSaveBlockSize) and the block and parses it.
  int ReadSave(std::FILE* file);

 private:
  struct ItemPlace {
    int category = -1;
    std::size_t index = 0;
  };
  // Where the item is held, or nothing.
  std::optional<ItemPlace> Find(int type, int id) const;
  int LowestFreeSlot() const;
  void MarkSlot(int slot, bool used);
  void RemoveAt(const ItemPlace& place);
  // Rebuilds the slots when the party's items changed behind the pool's back.
  void KeepInStep();
  const PartyItem* ItemAtCursor(int* slot);

  CGameDataBase& database_;
  CGDPartyData& party_;
  std::array<std::vector<std::int32_t>, kPartyItemCategories> slots_;
  std::array<bool, kSlotCount> slotFree_{};
  ItemPlace cursor_;
};

}  // namespace game
