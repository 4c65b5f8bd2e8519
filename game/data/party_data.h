// The party: its leading values (the fifth is the money), its members (the first is the
// leader) and its items as counts in five categories by type: 8, 7, 6, 1, and 2..5.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/data/game_records.h"

namespace game {

constexpr int kPartyItemCategories = 5;
constexpr int kPartyItemMaximum = 99;  // of one item

// The category of an item type 1..8; -1 for other types.
int PartyItemCategory(int type);

class CGDPartyData {
 public:
  static constexpr int kMoney = 4;  // index of the money among the leading values

  // Adds `amount` (negative: removes) to the item's count in its type's category: a new item
  // is appended, the count is capped at 99 and an item whose count falls to 0 or below is
  // removed. 1; 0 for a type outside 1..8 or nothing to remove.
  int ChangeItemCount(int id, int amount, int type);
  // One turn of the status effects of every member's hero soul.
  void TickMembersStatus();
  // Ends every status of every member's hero soul.
  void ClearMembersStatus();
  // Zeroes the leading values and empties the members and the item categories.
  void Clear();

  std::int32_t Money() const { return values[kMoney]; }

  std::array<std::int32_t, 8> values{};
  std::int32_t zero = 0;
  std::vector<std::int32_t> members;  // hero soul ids; the first is the leader
  std::array<std::vector<PartyItem>, kPartyItemCategories> categories;
};

}  // namespace game
