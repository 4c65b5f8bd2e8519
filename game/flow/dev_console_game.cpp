// The developer console's link to the game object.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/qx_core.h"
#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"
#include "game/battle/battle_agency.h"
#include "game/battle/battle_services.h"
#include "game/battle/battle_system.h"
#include "game/data/game_commands.h"
#include "game/data/game_database.h"
#include "game/data/level_up.h"
#include "game/flow/debug_overlay.h"
#include "game/flow/dev_console.h"
#include "game/flow/game_object.h"
#include "game/interface/menu_agency.h"
#include "game/world/scene_manager.h"

namespace game {
namespace {

constexpr int kConsoleKeyCtrl = 17;
constexpr int kConsoleQuitMode = 6;
constexpr float kConsoleTerrainAlpha = 0.7f;
constexpr int kConsoleWireFrame = 2;
constexpr const char* kConsoleDefaultCheatCode = "v_crow";

template <typename Result, typename... Parameters, typename... Arguments>
Result ConsoleCall(const std::function<Result(Parameters...)>& link, Arguments&&... arguments) {
  if (link) return link(std::forward<Arguments>(arguments)...);
  return Result();
}

}  // namespace

GameConsole::~GameConsole() {
  if (terrainMaterial_) QxMaterialDestroy(terrainMaterial_);
}

int GameConsole::Mode() const { return game_.mode; }
int GameConsole::CtrlHeld() const { return QxKeyIsDown(kConsoleKeyCtrl); }

void GameConsole::PassEnterToMenu(int down) {
  if (game_.menuAgency) game_.menuAgency->OnKey(13, down);
}

void GameConsole::Print(const std::string& text) {
  if (game_.overlay) game_.overlay->ShowMessage("%s", text.c_str());
}

void GameConsole::RunEventCommand(int opcode, int operand8, int operand16) {
  ConsoleCall(links.runEventCommand, opcode, operand8, operand16);
}

std::string GameConsole::CheatCode() const {
  return links.cheatCode ? links.cheatCode() : std::string(kConsoleDefaultCheatCode);
}

void GameConsole::MoveLeader(float x, float y, float z) { ConsoleCall(links.moveLeader, x, y, z); }
void GameConsole::AddLeaderPotential(int n) { ConsoleCall(links.addLeaderPotential, n); }

void GameConsole::RaiseLeaderLevel(int level) {
  const std::vector<std::int32_t>& members = g_gameDataBase.party.members;
  if (!members.empty()) RaiseSoulToLevel(g_gameDataBase.FindMainManSoul(members.front()), level);
}

void GameConsole::ChangeLeaderAttribute(int id, int mode, int value) { game_.ChangeLeaderAttribute(id, mode, value); }
void GameConsole::RequestLeaderKind(int kind) { game_.pendingLeaderKind = kind; }
void GameConsole::ChangeItem(int type, int id, int count) { g_gameDataBase.party.ChangeItemCount(id, count, type); }

void GameConsole::AddMoney(int amount) {
  if (amount >= 0) {
    game_.ChangeMoney(1, amount);
  } else {
    game_.ChangeMoney(2, -amount);
  }
}

void GameConsole::RevealAutomap() { ConsoleCall(links.revealAutomap); }
void GameConsole::ChangeStage(const std::string& name) { ConsoleCall(links.changeStage, name); }

void GameConsole::ShowScene(int show) {
  if (!game_.currentScene) return;
  game_.currentScene->SetVisible(show, 0);
  if (show && game_.leaderBody) QxNodeSetVisible(game_.leaderBody, 1);
}

void GameConsole::ShowTerrainMesh(int show) {
  const QxHandle terrain = game_.currentScene && game_.currentScene->world ? game_.currentScene->world->TerrainNode() : 0;
  if (!terrain) return;
  if (!terrainMaterial_) {
    const float white[3] = {1.0f, 1.0f, 1.0f};
    terrainMaterial_ = QxMaterialCreate(white, white, nullptr, nullptr, 1.0f, nullptr, 0, 0, 0, 0, 0);
    QxNodeSetMaterial(terrain, -2, terrainMaterial_);
  }
  QxNodeSetVisible(terrain, show);
  QxNodeSetFillMode(terrain, kConsoleWireFrame);
  QxNodeSetAlpha(terrain, kConsoleTerrainAlpha);
}

int GameConsole::SceneDayValue() const { return ConsoleCall(links.sceneDayValue); }
int GameConsole::DayNightValue() const { return ConsoleCall(links.dayNightValue); }
void GameConsole::FlipDebugWordBit(int bit) { ConsoleCall(links.flipDebugWordBit, bit); }
void GameConsole::SetFightEnabled(int on) { ConsoleCall(links.setFightEnabled, on); }
void GameConsole::SetEncounterSwitch(int on) { ConsoleCall(links.setEncounterSwitch, on); }
int GameConsole::HasEncounters() const { return ConsoleCall(links.hasEncounters); }
void GameConsole::SelectEncounterSet(int scene) { ConsoleCall(links.selectEncounterSet, scene); }
int GameConsole::AskEncounter(int value) { return ConsoleCall(links.askEncounter, value); }
void GameConsole::SetAutoEventCount(int event, int count) { ConsoleCall(links.setAutoEventCount, event, count); }

int GameConsole::TriggerEvent(int kind, int number) {
  return game_.TriggerEvent(kind, static_cast<std::uint16_t>(number));
}

int GameConsole::FirstEvent() const { return game_.firstEvent; }

void GameConsole::Quit() {
  game_.frameSkip = 1;
  game_.mode = kConsoleQuitMode;
}

void GameConsole::ForceEndBattle() {
  if (g_battleSystem) g_battleSystem->ForceEndBattle();
}

void GameConsole::RunBattleConsole(const std::string& line) {
  if (BattleAgency* agency = BattleAgency::Instance()) agency->RunConsoleCommand(line);
}

int GameConsole::RunGameCommand(int kind, const std::string& name, int value, int* answer) {
  std::vector<char> command(name.begin(), name.end());
  command.push_back('\0');
  const SystemCallResult result = ExecuteGameCommand(nullptr, kind, command.data(), value);
  *answer = result.first;
  return result.selector;
}

}  // namespace game
