#include "game/battle/battle_agency.h"

#include <memory>

#include "game/battle/battle_console.h"
#include "game/battle/battle_system.h"
#include "library/keyinput.h"

namespace game {
namespace {
std::unique_ptr<BattleAgency> g_battleAgencyInstance;
}  // namespace

BattleAgency* BattleAgency::Instance() {
  if (!g_battleAgencyInstance) g_battleAgencyInstance.reset(new BattleAgency());
  return g_battleAgencyInstance.get();
}

int BattleAgency::Release() {
  if (!g_battleAgencyInstance) return 0;
  g_battleAgencyInstance.reset();
  return 1;
}

void BattleAgency::OpenItemWindow() {
  if (openItemWindow) openItemWindow();
}

void BattleAgency::AddItem(const BattleItemGift& gift) {
  if (addItem) addItem(gift);
}

int BattleAgency::GetItemCount() const { return itemCount ? itemCount() : 0; }

int BattleAgency::GetSelectedItem() const { return selectedItem ? selectedItem() : -1; }

void BattleAgency::UseItem(int count) {
  if (useItem) useItem(count);
}

int BattleAgency::SuspendBattle() { return g_battleSystem ? g_battleSystem->Suspend() : 0; }

int BattleAgency::ResumeBattle() { return g_battleSystem ? g_battleSystem->Resume() : 0; }

int BattleAgency::SetMousePrecision(int level) { return g_battleSystem ? g_battleSystem->SetMousePrecision(level) : 0; }

int BattleAgency::RunConsoleCommand(const std::string& line) {
  if (!g_battleSystem || !g_battleSystem->console) return 0;
  return g_battleSystem->console->Execute(g_battleSystem, line);
}

void BattleAgency::DrawConsole(int ticks) {
  if (!g_battleSystem || !g_battleSystem->console || !g_battleSystem->IsInBattle(nullptr)) return;
  g_battleSystem->console->Draw(g_battleSystem, ticks);
}

void BattleAgency::DefineKey(int slot, int key) { ::vkt::CGBSControl::Instance()->DefineKeyBoard(slot, key); }

}  // namespace game
