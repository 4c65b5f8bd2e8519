// The game object's operations behind the game commands and the AUTO timers.
#include <algorithm>
#include <cstdint>
#include <string>

#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/data/party_leader.h"
#include "game/flow/cd_music.h"
#include "game/flow/game_object.h"
#include "game/flow/field_input.h"
#include "game/flow/mini_game.h"
#include "game/interface/game_dialogs.h"
#include "game/interface/game_ui_controller.h"
#include "game/talk/talk_runner.h"
#include "platform/debug_trace.h"

namespace game {

namespace {

constexpr const char* kFindSound = "findbox.wav";
constexpr const char* kHintSound = "info.wav";
// The mode word value that OpenShop sets while the trade window is open. StartMiniGame sets
// kBottomPanelMode instead.
constexpr int kInterfaceMode = 5;
constexpr int kBottomPanelMode = 2;
// OpenShop and StartMiniGame both pass this setting to SetFieldInput.
constexpr int kCommandsInputOff = 2;

// The shop whose trade window is open.
int g_commandsShopId = 0;

// -value without overflow at the smallest int.
int Negated(int value) { return value == INT32_MIN ? INT32_MAX : -value; }

}  // namespace

// Answers 0 when the party has no leader, so a caller cannot tell that apart from an attribute
// whose total is 0.
int CGameMain::GetLeaderAttribute(int id) {
  const CGDMainManSoul* leader = FindPartyLeader(g_gameDataBase);
  return leader ? leader->GetAttribute(id) : 0;
}

// Sign 0 sets the base, and sign 1 adds a bonus. Sign 2 also adds a bonus, of the negated value:
// value 5 gives a bonus of -5, and the base is left alone. Any other sign, or no leader, answers 0
// and changes nothing.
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

// Only a held item of the same type and id matches. The held mark stays set, so a second call for
// the same item matches again.
int CGameMain::MatchGivenItem(int type, int id) {
  if (!givenItem.held || givenItem.type != type || givenItem.id != id) return 0;
  givenItem.taken = true;
  GameUICloseScreen();
  return 1;
}

// Drops the hand-over when the pool no longer holds the item, or when there is no pool. While the
// count is still above 0, the item stays held.
void CGameMain::EndHandOverOnceUsedUp() {
  if (givenItem.held && (!itemPool || itemPool->GetItemCount(givenItem.type, givenItem.id) <= 0)) givenItem = {};
}

// Unknown items are ignored before any change. Sign 1 adds only positive counts, and sign 2
// removes without sound or notice. For example, sign 0 with count -3 plays the find sound but
// shows no notice, because the notice needs count > 0.
void CGameMain::ChangeItem(int type, int id, int sign, int count) {
  if (!g_gameDataBase.FindItemDef(type, id)) return;
  switch (sign) {
    case 0:
      itemPool->SetItemCount(type, id, count);
      // Setting the count can bring it to zero, so the handed-over item is checked again.
      EndHandOverOnceUsedUp();
      if (count == 0) return;
      break;
    case 1:
      if (count <= 0) return;
      itemPool->AddItem(type, id, count, -1);
      break;
    case 2:
      itemPool->RemoveItem(type, id, count);
      EndHandOverOnceUsedUp();
      return;
    default:
      return;
  }
  music->PlaySound(kFindSound);
  if (count > 0) ShowItemNotice(type, id, count);
}

// Fills only the first name and count of the record. A missing definition leaves a developer trace
// and shows nothing.
void CGameMain::ShowItemNotice(int type, int id, int count) {
  const GDItemDef* item = g_gameDataBase.FindItemDef(type, id);
  if (!item) {
    platform::debugTrace("Item notice: no item (" + std::to_string(type) + ", " + std::to_string(id) + ")\n");
    return;
  }
  ItemReceivedRecord record;
  record.names[0] = item->name.data();
  record.counts[0] = count;
  GameUIShowItemInfo(record);
}

int CGameMain::GetAutoEventCount(int n) { return eventRunner->GetRunCount(n); }

int CGameMain::GetMoney() const { return g_gameDataBase.party.Money(); }

// Works in 64 bits so that adding or subtracting near the int limits cannot overflow, then clamps
// to 0..kMoneyLimit. For example, 999000 plus 5000 gives 1004000, which is stored as 999999. Only
// sign 1 plays the sound and shows the notice, and the notice shows the value asked for, not the
// amount actually added.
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
  music->PlaySound(kFindSound);
  ItemReceivedRecord record;
  record.money = value;
  GameUIShowItemInfo(record);
}

// Out-of-range flags are ignored, and any nonzero value stores true. The hint shows only when an
// odd flag above 100 is set: flag 101 shows it, while 99 and 102 do not. It shows again each time
// the flag is set again.
void CGameMain::SetFlag(int n, int value) {
  if (n < 0 || n >= kStoryFlagCount) return;
  storyFlags[static_cast<std::size_t>(n)] = value != 0;
  if (value == 0 || n <= 100 || n % 2 == 0) return;
  music->PlaySound(kHintSound);
  GameUIShowNewHint();
}

bool CGameMain::TestFlag(int n) const {
  return n >= 0 && n < kStoryFlagCount && storyFlags[static_cast<std::size_t>(n)];
}

void CGameMain::OpenShop(int shopId) {
  mode = kInterfaceMode;
  // The talk that ran the command holds where it is, its box hidden, until the trade window
  // has closed; event mode then lets it go on.
  if (talkRunner && talkRunner->Player()) talkRunner->Player()->Pause();
  if (talkRunner) talkRunner->SetVisible(0, 0);
  SetFieldInput(kCommandsInputOff);
  SetFieldVisible(0, 0);
  if (music) music->ReapplyMusicVolume();
  // The trade window reads the shop through its context pointer while it is open.
  g_commandsShopId = shopId;
  // This passes the address of a file-level variable rather than of shopId, so the pointer
  // outlives this call. A second OpenShop made while the window is open changes the shop the
  // window reads.
  GameUIOpenTrade(&g_commandsShopId);
}

// Hides the field, fills the leader's values 6 and 8, then shows the field again. Without a
// leader, only the hide and show happen.
void CGameMain::Rest() {
  SetFieldVisible(0, 0);
  if (CGDMainManSoul* leader = FindPartyLeader(g_gameDataBase)) {
    leader->FillToMaximum(6);
    leader->FillToMaximum(8);
  }
  SetFieldVisible(1, 0);
}

void CGameMain::StartMiniGame(int n) {
  mode = kBottomPanelMode;
  SetFieldInput(kCommandsInputOff);
  BindTalkKeys();
  miniGame.Start(n);
}

int CGameMain::TriggerEvent(int kind, std::uint16_t number) { return eventRunner->Trigger(kind, number); }

// Adds in unsigned 32 bits and keeps the low 16, so the sum wraps. For example, firstEvent 65530
// plus 10 gives 4, and a negative n counts back from firstEvent.
std::uint16_t CGameMain::SceneEventNumber(std::int32_t n) const {
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(firstEvent) + static_cast<std::uint32_t>(n));
}

}  // namespace game
