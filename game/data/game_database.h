// The one game database: hero and enemy souls, shops, item, status and ability definitions,
// and the party. The resource reader fills it; every subsystem looks records up by id. Every
// lookup is a linear search in file order where the first match wins; null on a miss.
#pragma once

#include <vector>

#include "game/data/enemy_soul.h"
#include "game/data/game_records.h"
#include "game/data/main_man_soul.h"
#include "game/data/party_data.h"

namespace game {

class CGameDataBase {
 public:
  virtual ~CGameDataBase() = default;

  CGDMainManSoul* FindMainManSoul(int id);
  CGDEnemySoul* FindEnemySoul(int id);
  // The item definition whose type and id both match.
  const GDItemDef* FindItemDef(int type, int id) const;
  const GDStatusDef* FindStatusDef(int id) const;
  const GDAbilityDef* FindAbilityDef(int id) const;
  const GDShopDef* FindShop(int shopId) const;

  std::vector<CGDMainManSoul> heroSouls;
  std::vector<CGDEnemySoul> enemySouls;
  std::vector<GDShopDef> shops;
  std::vector<GDItemDef> items;
  std::vector<GDStatusDef> statuses;
  std::vector<GDAbilityDef> abilities;
  CGDPartyData party;
};

// The database, which exists for the whole run; empty until the first reader has run.
extern CGameDataBase g_gameDataBase;

}  // namespace game
