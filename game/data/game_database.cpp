/*
 * Defines the global database and its lookups. Each lookup is a thin wrapper over one helper that
 * runs std::find_if over a record vector and returns the address of the first match, or null.
 */
#include "game/data/game_database.h"

#include <algorithm>

namespace game {

CGameDataBase g_gameDataBase;

namespace {
template <typename Records, typename Matches>
auto* FirstMatchIn(Records& records, Matches matches) {
  const auto found = std::find_if(records.begin(), records.end(), matches);
  // The result points into the vector, so adding records to it can leave earlier results dangling.
  return found == records.end() ? nullptr : &*found;
}
}  // namespace

CGDMainManSoul* CGameDataBase::FindMainManSoul(int id) {
  return FirstMatchIn(heroSouls, [id](const CGDMainManSoul& soul) { return soul.id == id; });
}

CGDEnemySoul* CGameDataBase::FindEnemySoul(int id) {
  return FirstMatchIn(enemySouls, [id](const CGDEnemySoul& soul) { return soul.id == id; });
}

const GDItemDef* CGameDataBase::FindItemDef(int type, int id) const {
  // Items are keyed by type and id together, so the same id may appear under several types.
  return FirstMatchIn(items, [type, id](const GDItemDef& item) { return item.Type() == type && item.Id() == id; });
}

const GDStatusDef* CGameDataBase::FindStatusDef(int id) const {
  return FirstMatchIn(statuses, [id](const GDStatusDef& status) { return status.id == id; });
}

const GDAbilityDef* CGameDataBase::FindAbilityDef(int id) const {
  return FirstMatchIn(abilities, [id](const GDAbilityDef& ability) { return ability.Id() == id; });
}

const GDShopDef* CGameDataBase::FindShop(int shopId) const {
  return FirstMatchIn(shops, [shopId](const GDShopDef& shop) { return shop.id == shopId; });
}

}  // namespace game
