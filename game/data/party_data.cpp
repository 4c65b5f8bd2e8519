/*
 * Keeps the party's item counts in five lists chosen by item type, and passes status ticks and
 * clears on to each member's hero soul in the global game database. Members whose soul the
 * database does not find are skipped.
 */
#include "game/data/party_data.h"

#include <algorithm>

#include "game/data/game_database.h"

namespace game {

// The list order is type 8, 7, 6, 1, and then types 2 to 5 share the last list; for example, type
// 3 gives 4.
int PartyItemCategory(int type) {
  switch (type) {
    case 8: return 0;
    case 7: return 1;
    case 6: return 2;
    case 1: return 3;
    case 2: case 3: case 4: case 5: return 4;
    default: return -1;
  }
}

int CGDPartyData::ChangeItemCount(int id, int amount, int type) {
  const int category = PartyItemCategory(type);
  if (category < 0) return 0;
  auto& items = categories[category];
  const auto held = std::find_if(items.begin(), items.end(), [id](const PartyItem& item) { return item.id == id; });
  if (held == items.end()) {
    if (amount <= 0) return 0;
    items.push_back(PartyItem{id, std::min(amount, kPartyItemMaximum), type});
    return 1;
  }
  // The sum is taken in long long so that a large amount cannot overflow. For example, 95 + 10 =
  // 105 is stored as 99, and 3 - 5 = -2 erases the item.
  const long long count = static_cast<long long>(held->count) + amount;
  if (count <= 0)
    items.erase(held);
  else
    held->count = static_cast<std::int32_t>(std::min<long long>(count, kPartyItemMaximum));
  return 1;
}

void CGDPartyData::TickMembersStatus() {
  for (const std::int32_t member : members)
    if (CGDMainManSoul* soul = g_gameDataBase.FindMainManSoul(member)) soul->TickStatusEffects();
}

void CGDPartyData::ClearMembersStatus() {
  for (const std::int32_t member : members)
    if (CGDMainManSoul* soul = g_gameDataBase.FindMainManSoul(member)) soul->ClearAllStatus();
}

void CGDPartyData::Clear() {
  values.fill(0);
  zero = 0;
  members.clear();
  for (auto& items : categories) items.clear();
}

}  // namespace game
