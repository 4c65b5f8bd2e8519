// An enemy's soul: the common soul plus four enemy values, the drop list and a list of pairs
// the battle maps in both directions.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/data/man_soul.h"

namespace game {

// An item an enemy may leave behind.
struct EnemyDrop {
  std::int32_t itemId = 0;
  std::int32_t count = 0;
  std::int32_t itemType = 0;
};

struct SoulPair {
  std::int16_t first = 0;
  std::int16_t second = 0;
};

class CGDEnemySoul : public CGDManSoul {
 public:
  // The first of the first pair whose second is the key; -1 when none.
  int MapSecondToFirst(int key) const;
  // The second of the first pair whose first is the key; -1 when none.
  int MapFirstToSecond(int key) const;

  void Reset() override;

  std::array<std::int32_t, 4> enemyValues{};
  std::vector<EnemyDrop> drops;
  std::vector<SoulPair> pairs;
};

}  // namespace game
