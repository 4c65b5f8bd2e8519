// The game object's operations behind the game commands and the AUTO timers.
#include <algorithm>
#include <cstdint>

#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/data/party_leader.h"
#include "game/flow/game_services.h"
#include "game/flow/field_input.h"
#include "game/flow/game_sounds.h"
#include "game/flow/mini_game.h"

namespace game {

namespace {

constexpr const char* kFindSound = "findbox.wav";
constexpr const char* kHintSound = "info.wav";
constexpr int kInterfaceMode = 5;
constexpr int kBottomPanelMode = 2;
constexpr int kCommandsInputOff = 2;

// -value without overflow at the smallest int.
int Negated(int value) { return value == INT32_MIN ? INT32_MAX : -value; }

}  // namespace

int CGameMain::GetLeaderAttribute(int id) {
  const CGDMainManSoul* leader = FindPartyLeader(g_gameDataBase);
  return leader ? leader->GetAttribute(id) : 0;
}

int CGameMain::ChangeLeaderAttribute(int id, int sign, int value) {
  CGDMainManSoul* leader = FindPartyLeader(g_gameDataBase);
  if (!leader) return 0;
  switch (sign) {
    case 0: return leader->SetAttributeBase(id, value);
    case 1: return leader->AddAttributeBonus(id, value);
    case 2: return leader->AddAttributeBonus(id, Negated(value));
    default: return 0;
  }
}

int CGameMain::MatchGivenItem(int type, int id) {
  if (!givenItem.held || givenItem.type != type || givenItem.id != id) return 0;
  givenItem.taken = true;
  if (hooks.givenItemTaken) hooks.givenItemTaken();
  return 1;
}

void CGameMain::ChangeItem(int type, int id, int sign, int count) {
  if (!g_gameDataBase.FindItemDef(type, id)) return;
  switch (sign) {
    case 0:
      itemPool->SetItemCount(type, id, count);
      if (count == 0) return;
      break;
    case 1:
      if (count <= 0) return;
      itemPool->AddItem(type, id, count, -1);
      break;
    case 2:
      itemPool->RemoveItem(type, id, count);
      return;
    default:
      return;
  }
  sounds->Play(kFindSound);
  if (count > 0 && hooks.itemNotice) hooks.itemNotice(type, id, count);
}

int CGameMain::GetAutoEventCount(int n) { return hooks.eventRunCount ? hooks.eventRunCount(n) : 0; }

int CGameMain::GetMoney() const { return g_gameDataBase.party.Money(); }

void CGameMain::ChangeMoney(int sign, int value) {
  std::int64_t money = g_gameDataBase.party.Money();
  switch (sign) {
    case 0: money = value; break;
    case 1: money += value; break;
    case 2: money -= value; break;
    default: return;
  }
  g_gameDataBase.party.values[CGDPartyData::kMoney] = static_cast<std::int32_t>(std::clamp<std::int64_t>(money, 0, kMoneyLimit));
  if (sign != 1) return;
  sounds->Play(kFindSound);
  if (hooks.moneyNotice) hooks.moneyNotice(value);
}

void CGameMain::SetFlag(int n, int value) {
  if (n < 0 || n >= kStoryFlagCount) return;
  storyFlags[static_cast<std::size_t>(n)] = value != 0;
  if (value == 0 || n <= 100 || n % 2 == 0) return;
  sounds->Play(kHintSound);
  if (hooks.newHintNotice) hooks.newHintNotice();
}

bool CGameMain::TestFlag(int n) const {
  return n >= 0 && n < kStoryFlagCount && storyFlags[static_cast<std::size_t>(n)];
}

void CGameMain::OpenShop(int shopId) {
  mode = kInterfaceMode;
  if (hooks.openShop) hooks.openShop(shopId);
}

void CGameMain::Rest() {
  if (hooks.sceneObjects) hooks.sceneObjects(false);
  if (CGDMainManSoul* leader = FindPartyLeader(g_gameDataBase)) {
    leader->FillToMaximum(6);
    leader->FillToMaximum(8);
  }
  if (hooks.sceneObjects) hooks.sceneObjects(true);
}

void CGameMain::StartMiniGame(int n) {
  mode = kBottomPanelMode;
  SetFieldInput(kCommandsInputOff);
  BindTalkKeys();
  miniGame.Start(n);
  if (hooks.startMiniGame) hooks.startMiniGame(n);
}

int CGameMain::TriggerEvent(int kind, std::uint16_t number) {
  return hooks.runEvent ? hooks.runEvent(kind, number) : 0;
}

std::uint16_t CGameMain::SceneEventNumber(std::int32_t n) const {
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(firstEvent) + static_cast<std::uint32_t>(n));
}

}  // namespace game
