// The party's items as the battle reaches them: the item window, gifts, and the item handed
// over, counted and used up.
#include <string>

#include "game/battle/battle_agency.h"
#include "game/components/pelthorn.h"
#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/flow/game_object.h"
#include "game/flow/party.h"
#include "game/interface/game_ui_controller.h"

namespace game {
namespace {

constexpr int kBattleItemWindowMode = 4;

// The item the battle counts: the one handed over in the last screen, for as long as it is held
// (the battle's own item window hands nothing over and leaves it so, unless it uses the last
// one up).
const GDItemDef* CountedBattleItem(const CGameMain& game) {
  const CGameMain::GivenItem& handed = game.givenItem;
  return handed.held ? g_gameDataBase.FindItemDef(handed.type, handed.id) : nullptr;
}

}  // namespace

// The battle holds still under the window: it neither steps nor takes input nor recentres the
// pointer, so the player can use an item; the window's closing resumes it.
void OpenBattleItemWindow(CGameMain& game) {
  BattleAgency::Instance()->SuspendBattle();
  if (CMPelthorn* body = game.party.Body()) game.leaderBody = body->BaseNode();
  GameUIOpenMainWnd(kBattleItemWindowMode);
}

void AddBattleItem(CGameMain& game, int type, int id, int count) {
  if (game.itemPool) game.itemPool->AddItem(type, id, count, -1);
}

int SelectedBattleItemCount(const CGameMain& game) {
  const GDItemDef* item = CountedBattleItem(game);
  return item && game.itemPool ? game.itemPool->GetItemCount(item->Type(), item->Id()) : 0;
}

int SelectedBattleItemId(const CGameMain& game) {
  const GDItemDef* item = CountedBattleItem(game);
  return item ? item->Id() : -1;
}

std::string SelectedBattleItemPicture(const CGameMain& game) {
  const GDItemDef* item = CountedBattleItem(game);
  return item ? item->PictureName() : std::string();
}

void UseSelectedBattleItem(CGameMain& game, int count) {
  const GDItemDef* item = CountedBattleItem(game);
  if (!item || !game.itemPool) return;
  if (game.itemPool->RemoveItem(item->Type(), item->Id(), count) && game.itemPool->GetItemCount(item->Type(), item->Id()) == 0)
    game.itemPool->RebuildSlots();
  game.EndHandOverOnceUsedUp();
}

}  // namespace game
