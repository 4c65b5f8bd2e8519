/*
 * Keeps a display slot for each item the party holds. slots_ stores each item's slot at the same
 * index as in the party's category vector, and slotFree_ marks which of the 512 slots are taken.
 * Item changes go through Find, RemoveAt or a paired push_back, which keep both vectors aligned.
 * Modifying methods call KeepInStep first, which renumbers every slot when a category's length no
 * longer matches the party's.
 */
#include "game/data/item_pool.h"

#include <algorithm>
#include <cstring>

#include "game/components/byte_cursor.h"
#include "game/data/little_endian.h"
#include "game/data/party_leader.h"

namespace game {

namespace {
constexpr char kItemPoolMagic[4] = {'I', 'P', 'O', 'S'};
}  // namespace

CGDItemPool::CGDItemPool(CGameDataBase& database) : database_(database), party_(database.party) {
  RebuildSlots();
}

std::optional<CGDItemPool::ItemPlace> CGDItemPool::Find(int type, int id) const {
  // A negative category means the type has no vector, so such an item can never be held.
  const int category = PartyItemCategory(type);
  if (category < 0) return std::nullopt;
  const auto& items = party_.categories[static_cast<std::size_t>(category)];
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].id == id) return ItemPlace{category, i};
  return std::nullopt;
}

int CGDItemPool::LowestFreeSlot() const {
  const auto free = std::find(slotFree_.begin(), slotFree_.end(), true);
  return free == slotFree_.end() ? -1 : static_cast<int>(free - slotFree_.begin());
}

bool CGDItemPool::IsSlotFree(int slot) const {
  return slot >= 0 && slot < kSlotCount && slotFree_[static_cast<std::size_t>(slot)];
}

void CGDItemPool::MarkSlot(int slot, bool used) {
  // Out-of-range slots, such as the -1 given to items beyond the table, are ignored, so callers
  // may pass them unchecked.
  if (slot >= 0 && slot < kSlotCount) slotFree_[static_cast<std::size_t>(slot)] = !used;
}

void CGDItemPool::KeepInStep() {
  for (int c = 0; c < kPartyItemCategories; ++c)
    if (slots_[static_cast<std::size_t>(c)].size() != party_.categories[static_cast<std::size_t>(c)].size()) {
      RebuildSlots();
      return;
    }
}

void CGDItemPool::RemoveAt(const ItemPlace& place) {
  auto& items = party_.categories[static_cast<std::size_t>(place.category)];
  auto& slots = slots_[static_cast<std::size_t>(place.category)];
  MarkSlot(slots[place.index], false);
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(place.index));
  slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(place.index));
}

int CGDItemPool::AddItem(int type, int id, int amount, int slot) {
  KeepInStep();
  if (const auto place = Find(type, id)) {
    PartyItem& item = party_.categories[static_cast<std::size_t>(place->category)][place->index];
    // The sum is taken in 64 bits so a large amount cannot overflow. It is capped at the maximum
    // but may fall to zero or below: count 5 with amount -7 gives -2, which removes the item.
    item.count = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{item.count} + amount, kPartyItemMaximum));
    if (item.count > 0) return 1;
    RemoveAt(*place);
    return 0;
  }
  const int category = PartyItemCategory(type);
  if (category < 0 || amount <= 0) return 0;
  if (!IsSlotFree(slot)) slot = LowestFreeSlot();
  if (slot < 0) return 0;  // every slot is used
  // The entry and its slot are appended together so both vectors keep matching indexes.
  party_.categories[static_cast<std::size_t>(category)].push_back({id, std::min(amount, kPartyItemMaximum), type});
  slots_[static_cast<std::size_t>(category)].push_back(slot);
  MarkSlot(slot, true);
  return 1;
}

int CGDItemPool::RemoveItem(int type, int id, int amount) {
  KeepInStep();
  const auto place = Find(type, id);
  if (!place || amount <= 0) return 0;
  PartyItem& item = party_.categories[static_cast<std::size_t>(place->category)][place->index];
  // Removing fewer than are held only lowers the count; removing as many or more takes the item
  // out, so removing 5 of 5 returns 1.
  if (amount < item.count) {
    item.count -= amount;
    return 0;
  }
  RemoveAt(*place);
  return 1;
}

void CGDItemPool::SetItemCount(int type, int id, int count) {
  KeepInStep();
  if (const auto place = Find(type, id)) {
    if (count > 0)
      party_.categories[static_cast<std::size_t>(place->category)][place->index].count =
          std::min(count, kPartyItemMaximum);
    else
      RemoveAt(*place);
    return;
  }
  if (count > 0) AddItem(type, id, count, -1);
}

int CGDItemPool::GetItemCount(int type, int id) const {
  const auto place = Find(type, id);
  return place ? party_.categories[static_cast<std::size_t>(place->category)][place->index].count : 0;
}

int CGDItemPool::GetItemSlot(int type, int id) const {
  const auto place = Find(type, id);
  if (!place) return -1;
  const auto& slots = slots_[static_cast<std::size_t>(place->category)];
  // The size check covers slots and items being out of step, since this const method cannot call
  // KeepInStep.
  return place->index < slots.size() ? slots[place->index] : -1;
}

int CGDItemPool::SetItemSlot(int type, int id, int slot, bool freeOld) {
  KeepInStep();
  const auto place = Find(type, id);
  if (!place || slot < 0 || slot >= kSlotCount) return 0;
  std::int32_t& held = slots_[static_cast<std::size_t>(place->category)][place->index];
  if (freeOld) MarkSlot(held, false);
  held = slot;
  MarkSlot(slot, true);
  return 1;
}

void CGDItemPool::ReplaceItem(int type, int id, int newType, int newId) {
  const int count = GetItemCount(type, id);
  // The count and slot are read before the removal. RemoveItem frees the slot, and AddItem then
  // reclaims it for the new item; if the new item is already held, the count joins it in its own
  // slot.
  if (count <= 0) return;
  const int slot = GetItemSlot(type, id);
  RemoveItem(type, id, count);
  AddItem(newType, newId, count, slot);
}

const PartyItem* CGDItemPool::ItemAtCursor(int* slot) {
  // The cursor walks the categories in order and resets its index on each move; an empty category
  // or an index past the end moves on to the next category.
  for (; cursor_.category < kPartyItemCategories; ++cursor_.category, cursor_.index = 0) {
    const auto category = static_cast<std::size_t>(cursor_.category);
    if (cursor_.index >= party_.categories[category].size()) continue;
    if (slot) *slot = slots_[category][cursor_.index];
    return &party_.categories[category][cursor_.index];
  }
  return nullptr;
}

const PartyItem* CGDItemPool::FirstItem(int* slot) {
  KeepInStep();
  cursor_ = {0, 0};
  return ItemAtCursor(slot);
}

const PartyItem* CGDItemPool::NextItem(int* slot) {
  KeepInStep();
  // Once the cursor has passed the last category, further calls return null without advancing.
  if (cursor_.category >= kPartyItemCategories) return nullptr;
  ++cursor_.index;
  return ItemAtCursor(slot);
}

const GDItemDef* CGDItemPool::GetItemDef(int type, int id) const { return database_.FindItemDef(type, id); }

int CGDItemPool::GetItemPrice(int type, int id) const {
  const GDItemDef* item = GetItemDef(type, id);
  return item ? item->Price() : 0;
}

int CGDItemPool::EquipOnLeader(int type, int id) {
  CGDMainManSoul* leader = FindPartyLeader(database_);
  return leader ? leader->Equip(type, id) : 0;
}

int CGDItemPool::UnequipFromLeader(int type) {
  CGDMainManSoul* leader = FindPartyLeader(database_);
  return leader ? leader->Unequip(type) : 0;
}

void CGDItemPool::UseItemOnLeader(int type, int id) {
  CGDMainManSoul* leader = FindPartyLeader(database_);
  const GDItemDef* item = GetItemDef(type, id);
  if (!leader || !item) return;
  leader->UseItem(*item, leader);
  RemoveItem(type, id, 1);
}

void CGDItemPool::FreeAllSlots() { slotFree_.fill(true); }

void CGDItemPool::RebuildSlots() {
  FreeAllSlots();
  int next = 0;
  for (int c = 0; c < kPartyItemCategories; ++c) {
    auto& slots = slots_[static_cast<std::size_t>(c)];
    slots.clear();
    for (std::size_t i = 0; i < party_.categories[static_cast<std::size_t>(c)].size(); ++i) {
      // Slots are handed out in category order, so with 600 items the last 88 get -1 and leave the
      // table unmarked.
      const int slot = next < kSlotCount ? next++ : -1;
      slots.push_back(slot);
      MarkSlot(slot, true);
    }
  }
}

std::vector<std::uint8_t> CGDItemPool::BuildSaveBlock() {
  KeepInStep();
  std::vector<std::uint8_t> block(kItemPoolMagic, kItemPoolMagic + 4);
  le::PutI32(block, kSaveVersion);
  for (const auto& slots : slots_) {
    le::PutI32(block, static_cast<std::int32_t>(slots.size()));
    for (std::int32_t slot : slots) le::PutI32(block, slot);
  }
  return block;
}

int CGDItemPool::ParseSaveBlock(std::span<const std::uint8_t> block) {
  // Every failure path rebuilds the slots, because the loop below may already have cleared or
  // partly filled them.
  auto refuse = [this](int result) {
    RebuildSlots();
    return result;
  };
  ByteCursor cursor(block);
  std::array<std::uint8_t, 4> magic;
  cursor.Bytes(magic);
  if (cursor.Failed() || std::memcmp(magic.data(), kItemPoolMagic, 4) != 0) return refuse(0);
  const std::int32_t version = cursor.I32();
  if (cursor.Failed()) return refuse(0);
  // Another version is returned as it is, so callers can tell it apart from a damaged block, which
  // gives 0.
  if (version != kSaveVersion) return refuse(version);

  FreeAllSlots();
  for (int c = 0; c < kPartyItemCategories; ++c) {
    auto& slots = slots_[static_cast<std::size_t>(c)];
    slots.clear();
    // The count must equal the party's current category length, so a block saved with other items
    // held is refused.
    const std::int32_t count = cursor.Count(4);
    if (cursor.Failed() || static_cast<std::size_t>(count) != party_.categories[static_cast<std::size_t>(c)].size())
      return refuse(0);
    for (std::int32_t i = 0; i < count; ++i) {
      const std::int32_t slot = cursor.I32();
      if (!IsSlotFree(slot)) return refuse(0);  // outside the table, or given twice
      slots.push_back(slot);
      MarkSlot(slot, true);
    }
  }
  if (cursor.Left() != 0) return refuse(0);
  return kSaveVersion;
}

int CGDItemPool::WriteSave(std::FILE* file) {
  const std::vector<std::uint8_t> block = BuildSaveBlock();
  std::vector<std::uint8_t> bytes;
  // The size goes first so ReadSave can size its buffer before reading the block.
  le::PutI32(bytes, static_cast<std::int32_t>(block.size()));
  bytes.insert(bytes.end(), block.begin(), block.end());
  // A null file or a short write gives 0; the returned count includes the four size bytes.
  if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) return 0;
  return static_cast<int>(bytes.size());
}

int CGDItemPool::ReadSave(std::FILE* file) {
  std::array<std::uint8_t, 4> sizeField;
  // Read failures pass no bytes to ParseSaveBlock, which then fails at the magic and rebuilds the
  // slots.
  if (!file || std::fread(sizeField.data(), 1, 4, file) != 4) return ParseSaveBlock({});
  const std::int32_t size = ByteCursor(sizeField).I32();
  // The size is bounded before allocating, so a corrupt field cannot request a huge buffer.
  if (size < 0 || static_cast<std::size_t>(size) > kMaxSaveBlockSize) return ParseSaveBlock({});
  std::vector<std::uint8_t> block(static_cast<std::size_t>(size));
  if (std::fread(block.data(), 1, block.size(), file) != block.size()) return ParseSaveBlock({});
  return ParseSaveBlock(block);
}

}  // namespace game
