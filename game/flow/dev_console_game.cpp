// The developer console's game: what each command changes in the game object and its parts.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/qx_core.h"
#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"
#include "game/battle/battle_agency.h"
#include "game/battle/battle_system.h"
#include "game/components/byte_cursor.h"
#include "game/data/boss_appear_info.h"
#include "game/data/game_commands.h"
#include "game/data/game_database.h"
#include "game/data/level_up.h"
#include "game/data/main_man_soul.h"
#include "game/data/msoul_resource.h"
#include "game/data/party_leader.h"
#include "game/flow/debug_overlay.h"
#include "game/flow/dev_console.h"
#include "game/flow/event_runner.h"
#include "game/flow/field_interactions.h"
#include "game/flow/game_object.h"
#include "game/interface/menu_agency.h"
#include "game/world/automap.h"
#include "game/world/scene_environment.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_manager_table.h"
#include "platform/debug_trace.h"

namespace game {
namespace {

// The key CtrlHeld asks about.
constexpr int kConsoleKeyCtrl = 17;
// The game mode Quit switches to.
constexpr int kConsoleQuitMode = 6;
// ShowTerrainMesh sets this alpha and fill mode on the terrain node at every call.
constexpr float kConsoleTerrainAlpha = 0.7f;
constexpr int kConsoleWireFrame = 2;
// Written as both the second and third value of the appended potential entry.
constexpr std::int32_t kConsolePotentialValue = 100;
// The scene entry's day-night word (1 day, 2 night) shares its first byte with the light flag.
constexpr std::size_t kConsoleDayNightOffset = kSceneRecordFlagOffset;
// Event commands the console builds whose operands name something of the game.
constexpr int kConsoleEventFlag = 3;
constexpr int kConsoleEventBossFight = 12;
constexpr int kConsoleEventFirstEffect = 18;  // rain, sun, lens flare, fog: 18-21
constexpr int kConsoleEventLastEffect = 21;

// What the console reports when a command cannot run.
bool ConsoleRefuses(const std::string& why) {
  platform::debugTrace("Console: " + why + "\n");
  return false;
}

// nullptr without a current scene or without its world.
SceneWorld* ConsoleSceneWorld(const CGameMain& game) {
  return game.currentScene && game.currentScene->world ? game.currentScene->world.get() : nullptr;
}

}  // namespace

GameConsole::~GameConsole() {
  // The material is made lazily by ShowTerrainMesh, and destroyed here only if one was made.
  if (terrainMaterial_) QxMaterialDestroy(terrainMaterial_);
}

int GameConsole::Mode() const { return game_.mode; }
int GameConsole::CtrlHeld() const { return QxKeyIsDown(kConsoleKeyCtrl); }

void GameConsole::PassEnterToMenu(int down) {
  if (!game_.menuAgency) {
    ConsoleRefuses("no menu agency for Enter");
    return;
  }
  game_.menuAgency->OnKey(13, down);
}

void GameConsole::Print(const std::string& text) {
  if (!game_.overlay) {
    ConsoleRefuses("no overlay for \"" + text + "\"");
    return;
  }
  // Passing the text through "%s" prints any '%' in it literally.
  game_.overlay->ShowMessage("%s", text.c_str());
}

bool GameConsole::EventCommandCanRun(int opcode, int operand8, int operand16) const {
  // The sign only picks on or off, so 5 and -5 both need story flag 5 to exist.
  if (opcode == kConsoleEventFlag && (operand16 >= kStoryFlagTotal || -operand16 >= kStoryFlagTotal))
    return ConsoleRefuses("no story flag " + std::to_string(operand16));
  if (opcode == kConsoleEventBossFight && !(game_.bossTable && game_.bossTable->Entry(operand8)))
    return ConsoleRefuses("no boss entry " + std::to_string(operand8));
  if (opcode >= kConsoleEventFirstEffect && opcode <= kConsoleEventLastEffect) {
    const SceneWorld* world = ConsoleSceneWorld(game_);
    if (!world || !world->Environment()) return ConsoleRefuses("no scene environment for its effects");
  }
  return true;
}

// A missing runner or an operand naming nothing refuses before any event command is built.
bool GameConsole::RunEventCommand(int opcode, int operand8, int operand16) {
  if (!game_.eventRunner) return ConsoleRefuses("no event runner");
  if (!EventCommandCanRun(opcode, operand8, operand16)) return false;
  EventCommand command;
  // The operands are narrowed to the command's 8-bit and 16-bit fields.
  command.opcode = static_cast<std::uint8_t>(opcode);
  command.small = static_cast<std::uint8_t>(operand8);
  command.value = static_cast<std::int16_t>(operand16);
  game_.eventRunner->RunCommand(command);
  return true;
}

bool GameConsole::MoveLeader(float x, float y, float z) {
  Party& party = game_.party;
  const QxHandle terrain = party.Terrain();
  if (!party.leaderNode || !terrain) return ConsoleRefuses("no leader on a stage to move");
  std::array<float, 3> position{x, y, z};
  // The ground height under the point replaces z. Off the terrain the leader stays where it was.
  if (!QxTerrainGetHeight(terrain, position.data(), &position[2]))
    return ConsoleRefuses("no ground under " + std::to_string(x) + " " + std::to_string(y));
  std::array<float, 3> direction{};
  // The leader keeps its current facing and move state and only changes place.
  party.GetLeaderPlacement(nullptr, direction.data());
  party.Place(party.MoveState(), position.data(), direction.data(), terrain);
  return true;
}

bool GameConsole::AddLeaderPotential(int n) {
  CGDMainManSoul* leader = FindPartyLeader(g_gameDataBase);
  if (!leader) return ConsoleRefuses("no party leader");
  // The entry is appended first and then acquired as ability n.
  leader->progress.push_back({n, kConsolePotentialValue, kConsolePotentialValue});
  leader->AcquireAbility(n, false);
  return true;
}

bool GameConsole::RaiseLeaderLevel(int level) {
  CGDMainManSoul* leader = FindPartyLeader(g_gameDataBase);
  if (!leader) return ConsoleRefuses("no party leader");
  RaiseSoulToLevel(leader, level);
  return true;
}

bool GameConsole::ChangeLeaderAttribute(int id, int mode, int value) {
  if (!FindPartyLeader(g_gameDataBase)) return ConsoleRefuses("no party leader");
  // Only the leader's presence is checked here; the game object applies the id, mode and value.
  game_.ChangeLeaderAttribute(id, mode, value);
  return true;
}

// Only stored for the mode machine; the console passes only 1..9.
void GameConsole::RequestLeaderKind(int kind) { game_.pendingLeaderKind = kind; }
bool GameConsole::ChangeItem(int type, int id, int count) {
  // The item must exist in the database before either path runs.
  if (!g_gameDataBase.FindItemDef(type, id))
    return ConsoleRefuses("no item " + std::to_string(id) + " of type " + std::to_string(type));
  // A removal goes through the game's item change, which ends a hand-over of what it used up.
  if (count < 0)
    game_.ChangeItem(type, id, 2, -count);
  else
    g_gameDataBase.party.ChangeItemCount(id, count, type);
  return true;
}

void GameConsole::AddMoney(int amount) {
  if (amount >= 0) {
    // ChangeMoney takes mode 1 to add and 2 to subtract, always with a non-negative amount.
    game_.ChangeMoney(1, amount);
  } else {
    game_.ChangeMoney(2, -amount);
  }
}

bool GameConsole::RevealAutomap() {
  MScene* scene = game_.currentScene;
  if (!scene || !scene->automapBuilt || !scene->automap || !scene->world)
    return ConsoleRefuses("no automap of the current scene");
  // Every cell of the current scene's grid explored; the map is built again, so that its fog
  // is redrawn from the grid, and takes its markers again.
  AutomapCore& core = scene->automap->Core();
  // Works on a copy of the grid map, which then replaces the core's grids as a whole.
  RevealGridMap grids = core.Grids();
  const auto current = grids.find(scene->sceneName);
  if (current == grids.end()) return ConsoleRefuses("no automap grid of " + scene->sceneName);
  RevealGrid& grid = current->second;
  for (int row = 0; row < grid.rows; ++row)
    for (int column = 0; column < grid.columns; ++column) grid.MarkExplored(column, row);
  core.ReplaceGrids(std::move(grids));
  // automapBuilt is 1 only when the rebuild returns 0.
  scene->automapBuilt = scene->automap->Build(scene->sceneName, scene->world->TerrainNode(), 1) == 0 ? 1 : 0;
  scene->AddPortalMarkers(-1);
  return true;
}

bool GameConsole::ChangeStage(const std::string& name) {
  if (!game_.scene) return ConsoleRefuses("no stage to change from");
  // Entry -1 asks for the scene's default entry point.
  return game_.ChangeStage(name, -1);
}

bool GameConsole::ShowScene(int show) {
  if (!game_.currentScene) return ConsoleRefuses("no scene to show or hide");
  game_.currentScene->SetVisible(show, 0);
  // Showing also shows the leader's body; hiding leaves the body as it is.
  if (show) game_.ShowLeaderBody(1);
  return true;
}

bool GameConsole::ShowTerrainMesh(int show) {
  const SceneWorld* world = ConsoleSceneWorld(game_);
  const QxHandle terrain = world ? world->TerrainNode() : 0;
  if (!terrain) return ConsoleRefuses("no terrain mesh");
  // The white material is made and set on the terrain only on the first call, then reused.
  if (!terrainMaterial_) {
    const float white[3] = {1.0f, 1.0f, 1.0f};
    terrainMaterial_ = QxMaterialCreate(white, white, nullptr, nullptr, 1.0f, nullptr, 0, 0, 0, 0, 0);
    QxNodeSetMaterial(terrain, -2, terrainMaterial_);
  }
  // Visibility follows show, while wireframe and alpha are set even when hiding.
  QxNodeSetVisible(terrain, show);
  QxNodeSetFillMode(terrain, kConsoleWireFrame);
  QxNodeSetAlpha(terrain, kConsoleTerrainAlpha);
  return true;
}

int GameConsole::DayNightValue() const {
  const std::span<const std::uint8_t> record =
      game_.currentScene ? game_.currentScene->sceneRecord : std::span<const std::uint8_t>();
  // The word needs four bytes at its offset. A scene without a record, or with a short one, gives
  // -1.
  if (record.size() < kConsoleDayNightOffset + 4) {
    ConsoleRefuses("no scene-table entry of the current scene");
    return -1;
  }
  ByteCursor cursor(record.subspan(kConsoleDayNightOffset, 4));
  return cursor.I32();
}

bool GameConsole::HasScene(int scene) const {
  // True only when the resource is loaded and scene n has a non-empty record.
  if (game_.msoulResource && !SceneTableRecord(*game_.msoulResource, scene).empty()) return true;
  return ConsoleRefuses("no scene " + std::to_string(scene) + " in the scene table");
}

// XOR toggles the bit, so the same command turns it on and off.
void GameConsole::FlipDebugWordBit(int bit) { game_.debugWord ^= 1 << bit; }
void GameConsole::SetFightEnabled(int on) { game_.fightEnabled = on; }

void GameConsole::SetEncounterSwitch(int on) {
  // The game's mask and the encounter interaction's flag are set together so they agree.
  game_.encounterMask = on;
  game_.interactions.encounter.maskOn = on != 0;
}

bool GameConsole::HasEncounters() const {
  // A scene world is all it takes to count as a stage with encounters.
  if (ConsoleSceneWorld(game_)) return true;
  return ConsoleRefuses("no stage with encounters");
}

void GameConsole::SelectEncounterSet(int scene) {
  // Without the resource the current set stays, and nothing is traced.
  if (game_.msoulResource)
    ReadSceneEncounters(game_.interactions.encounter, SceneTableRecord(*game_.msoulResource, scene));
}

bool GameConsole::AskEncounter(int value) {
  int steps = value;
  return RollEncounter(game_.interactions.encounter, steps, game_.party.encounterFactor);
}

bool GameConsole::SetAutoEventFlag(int n, bool on) {
  EventRunner* runner = game_.eventRunner.get();
  if (!runner) return ConsoleRefuses("no event runner");
  // n is 1-based within the scene's events, which begin at firstEvent.
  const int event = game_.firstEvent + n - 1;
  if (n < 1 || event >= runner->EventCount()) return ConsoleRefuses("no event " + std::to_string(n) + " in this scene");
  runner->SetRunCount(n, on ? 1 : 0);
  return true;
}

int GameConsole::TriggerEvent(int kind, int number) {
  // Number n starts the event record n - 1.
  if (!game_.eventRunner || number < 1 || number > game_.eventRunner->EventCount()) {
    ConsoleRefuses("no event " + std::to_string(number));
    return 0;
  }
  return game_.TriggerEvent(kind, static_cast<std::uint16_t>(number));
}

int GameConsole::FirstEvent() const { return game_.firstEvent; }

void GameConsole::Quit() {
  // Setting the mode to the quit mode ends the game, with frameSkip also set to 1.
  game_.frameSkip = 1;
  game_.mode = kConsoleQuitMode;
}

void GameConsole::ForceEndBattle() {
  if (!g_battleSystem) {
    ConsoleRefuses("no battle to end");
    return;
  }
  g_battleSystem->ForceEndBattle();
}

void GameConsole::RunBattleConsole(const std::string& line) {
  // Without a battle agency the line is dropped silently.
  if (BattleAgency* agency = BattleAgency::Instance()) agency->RunConsoleCommand(line);
}

int GameConsole::RunGameCommand(int kind, const std::string& name, int value, int* answer) {
  // ExecuteGameCommand takes a mutable char pointer, so the name is copied into a zero-terminated
  // buffer.
  std::vector<char> command(name.begin(), name.end());
  command.push_back('\0');
  const SystemCallResult result = ExecuteGameCommand(nullptr, kind, command.data(), value);
  *answer = result.first;
  return result.selector;
}

}  // namespace game
