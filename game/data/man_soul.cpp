/*
 * Returns a common soul to empty: its containers are cleared, the equipment slots emptied and the
 * equipped ids zeroed.
 */
#include "game/data/man_soul.h"

namespace game {

void CGDManSoul::Reset() {
  attributes.clear();
  records.clear();
  statuses.clear();
  for (auto& list : statusEffects) list.clear();
  guardMap.clear();
  for (auto& item : equipment) item.reset();
  equippedIds.fill(0);
}

}  // namespace game
