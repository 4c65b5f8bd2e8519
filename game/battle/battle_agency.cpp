/*
 * A process-wide object through which game code reaches the current battle. Item calls go to
 * callbacks the game lends; when one is missing, a trace is written and a neutral value is
 * returned. Battle calls go to g_battleSystem and give 0 when there is none. Instance creates the
 * object on first use; after Release, the next Instance builds a fresh object with none of the old
 * callbacks.
 */
#include "game/battle/battle_agency.h"

#include <memory>
#include <string>

#include "game/battle/battle_console.h"
#include "game/battle/battle_system.h"
#include "library/keyinput.h"
#include "platform/debug_trace.h"

namespace game {
namespace {
std::unique_ptr<BattleAgency> g_battleAgencyInstance;

// The game lends the item callbacks before every fight; a call without one is a fault.
void ReportMissingItemCallback(const char* callback) {
  platform::debugTrace(std::string("Battle agency: no ") + callback + " callback was lent\n");
}
}  // namespace

BattleAgency* BattleAgency::Instance() {
  if (!g_battleAgencyInstance) g_battleAgencyInstance.reset(new BattleAgency());
  return g_battleAgencyInstance.get();
}

// Returns 0 when no instance exists, so repeated releases are harmless.
int BattleAgency::Release() {
  if (!g_battleAgencyInstance) return 0;
  g_battleAgencyInstance.reset();
  return 1;
}

void BattleAgency::OpenItemWindow() {
  if (openItemWindow)
    openItemWindow();
  else
    ReportMissingItemCallback("open item window");
}

void BattleAgency::AddItem(const BattleItemGift& gift) {
  if (addItem)
    addItem(gift);
  else
    ReportMissingItemCallback("add item");
}

int BattleAgency::GetItemCount() const {
  if (itemCount) return itemCount();
  ReportMissingItemCallback("item count");
  return 0;
}

int BattleAgency::GetSelectedItem() const {
  if (selectedItem) return selectedItem();
  // -1 is the fallback when no callback was lent, as 0 and an empty string are for the count and
  // picture.
  ReportMissingItemCallback("selected item");
  return -1;
}

std::string BattleAgency::GetSelectedItemPicture() const {
  if (selectedItemPicture) return selectedItemPicture();
  ReportMissingItemCallback("selected item picture");
  return {};
}

void BattleAgency::UseItem(int count) {
  if (useItem)
    useItem(count);
  else
    ReportMissingItemCallback("use item");
}

bool BattleAgency::ItemCallbacksLent() const {
  // True only when all six callbacks are set; any single gap makes it false.
  return openItemWindow && addItem && itemCount && selectedItem && selectedItemPicture && useItem;
}

// These three return 0 when no battle system exists; otherwise they pass on its result.
int BattleAgency::SuspendBattle() { return g_battleSystem ? g_battleSystem->Suspend() : 0; }

int BattleAgency::ResumeBattle() { return g_battleSystem ? g_battleSystem->Resume() : 0; }

int BattleAgency::SetMousePrecision(int level) { return g_battleSystem ? g_battleSystem->SetMousePrecision(level) : 0; }

int BattleAgency::RunConsoleCommand(const std::string& line) {
  // A console is required as well, and the battle system is passed so commands act on it.
  if (!g_battleSystem || !g_battleSystem->console) return 0;
  return g_battleSystem->console->Execute(g_battleSystem, line);
}

void BattleAgency::DrawConsole(int ticks) {
  // Drawing also waits until the system reports being in battle.
  if (!g_battleSystem || !g_battleSystem->console || !g_battleSystem->IsInBattle(nullptr)) return;
  g_battleSystem->console->Draw(g_battleSystem, ticks);
}

// Unlike the other calls, this one does not need a battle system.
void BattleAgency::DefineKey(int slot, int key) { ::vkt::CGBSControl::Instance()->DefineKeyBoard(slot, key); }

}  // namespace game
