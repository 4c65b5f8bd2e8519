/*
 * Maps keys through the pair list by linear search, where the first match wins, and resets the
 * enemy data after the base soul's reset.
 */
#include "game/data/enemy_soul.h"

namespace game {

int CGDEnemySoul::MapSecondToFirst(int key) const {
  for (const SoulPair& pair : pairs)
    if (pair.second == key) return pair.first;
  return -1;
}

int CGDEnemySoul::MapFirstToSecond(int key) const {
  for (const SoulPair& pair : pairs)
    if (pair.first == key) return pair.second;
  return -1;
}

void CGDEnemySoul::Reset() {
  CGDManSoul::Reset();
  enemyValues.fill(0);
  drops.clear();
  pairs.clear();
}

}  // namespace game
