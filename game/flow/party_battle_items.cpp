// The party's items as the battle reaches them: the item window, gifts, and the item chosen
// in the window, counted and used up.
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

// The battle holds still under the window: it neither steps nor takes input nor recentres the
// pointer, so the player can choose an item; the window's closing resumes it.
// The item the battle counts: the one chosen in the item window, or, once the battle's own
// window has opened without a choice, the one chosen before it.
const GDItemDef* CountedBattleItem(const CGameMain& game) {
  if (const GDItemDef* item = GameUIGetChosenItem()) return item;
  const CGameMain::GivenItem& kept = game.battleItemKept;
  return kept.held ? g_gameDataBase.FindItemDef(kept.type, kept.id) : nullptr;
}

}  // namespace

void OpenBattleItemWindow(CGameMain& game) {
  if (const GDItemDef* item = CountedBattleItem(game)) game.battleItemKept = {true, item->Type(), item->Id(), false};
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

void UseSelectedBattleItem(CGameMain& game, int count) {
  const GDItemDef* item = CountedBattleItem(game);
  if (!item || !game.itemPool) return;
  if (game.itemPool->RemoveItem(item->Type(), item->Id(), count) && game.itemPool->GetItemCount(item->Type(), item->Id()) == 0)
    game.itemPool->RebuildSlots();
}

}  // namespace game
