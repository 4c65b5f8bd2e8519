// Stages: entering the first stage, changing stage by name or table entry, the area
// transitions, the world map and the set-up that follows every load.
#include "game/flow/stages.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "engine/assets/qx_assets.h"
#include "engine/audio/qx_sound.h"
#include "engine/core/qx_core.h"
#include "engine/core/qx_unloadable.h"
#include "game/battle/battle_system.h"
#include "game/components/byte_cursor.h"
#include "game/components/society_ext.h"
#include "game/data/msoul_resource.h"
#include "game/flow/field_input.h"
#include "game/flow/force_feedback_mouse.h"
#include "game/flow/game_mode.h"
#include "game/flow/follow_camera.h"
#include "game/flow/game_object.h"
#include "game/flow/party.h"
#include "game/flow/world_map.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_manager_table.h"
#include "platform/debug_trace.h"
#include "platform/files.h"

namespace game {

namespace {

// The longest stage name; traces cut the names they show to it.
constexpr std::size_t kStageNameLimit = 63;
constexpr int kLoadingMode = 13;
constexpr int kAreaTransitionMode = 9;
constexpr int kWorldMapMode = 10;
constexpr int kNoSceneMode = 0;
constexpr int kCutSceneMode = 3;
constexpr int kBannerFrames = 90;
constexpr int kWorldMapFlag = 16;
constexpr int kWorldMapAreas = 15;
constexpr int kEntryKeepNoStates = -2;
constexpr int kStageInputOff = 2;
constexpr int kStageModeCounterWrap = 64;
constexpr float kStageCameraDistanceScale = 0.7f;
// The field camera starts behind the leader, looking 20 degrees down at the top of his
// cylinder.
constexpr float kStageCameraElevation = 20.0f * 3.14159265f / 180.0f;
// The engine's handle 0 names the world's current viewport, the one the field renders.
constexpr int kStageCurrentViewport = 0;

// The loaded stage's event bases from its scene-table record; a stage the table lacks has none,
// and is told.
void TakeStageEventBases(CGameMain& game, const std::string& name) {
  std::array<std::uint16_t, 2> bases{};
  if (game.msoulResource) {
    if (game.sceneNumber == 0) TellSceneTableLacks(*game.msoulResource, "stage " + name);
    bases = SceneEventBases(*game.msoulResource, game.sceneNumber);
  }
  game.firstEvent = bases[0];
  game.firstObjectEvent = bases[1];
}

}  // namespace

void TellSceneTableLacks(const CMsoulResource& resource, const std::string& what) {
  platform::debugTrace("Scene table: no record of " + what);
  QxTellUnloadableFileOnce(resource.Path());
}

bool StartsWithMap(std::string_view name) {
  return name.size() >= 3 && std::tolower(static_cast<unsigned char>(name[0])) == 'm' &&
         std::tolower(static_cast<unsigned char>(name[1])) == 'a' && std::tolower(static_cast<unsigned char>(name[2])) == 'p';
}

bool IsPlainStageName(std::string_view name) {
  if (name.empty() || name.size() > kStageNameLimit) return false;
  return name.find_first_of("/\\:") == std::string_view::npos && name.find("..") == std::string_view::npos;
}

std::string StageScenePath(std::string_view name) { return std::string(kSceneDirectory) + "\\" + std::string(name); }

bool StageSceneLoads(std::string_view name) {
  return IsPlainStageName(name) && platform::resolvePath(StageScenePath(name)) &&
         SceneData::ReadsWhole(StageScenePath(name));
}

std::optional<std::string> RefusedStageFile(const CMsoulResource* resource, const std::string& name) {
  const std::string shown = name.substr(0, kStageNameLimit);
  if (!IsPlainStageName(name)) {
    platform::debugTrace("Stage name refused: " + shown);
    return StageScenePath(shown);
  }
  if (StartsWithMap(name)) return std::nullopt;
  if (!StageSceneLoads(name)) {
    platform::debugTrace("Stage change refused: no stage " + name);
    return StageScenePath(name);
  }
  const bool tableLost = resource && !(resource->HoldsStoryTable(kMsoulSceneCount) &&
                                       resource->HoldsStoryTable(kMsoulSceneTable));
  if (tableLost && FindSceneTableIndex(*resource, name) == 0) {
    platform::debugTrace("Stage change refused: the scene table lacks " + name);
    return resource->Path();
  }
  return std::nullopt;
}

int SceneAreaOf(const CMsoulResource& resource, std::string_view sceneFile) {
  const auto record = SceneTableRecord(resource, FindSceneTableIndex(resource, sceneFile));
  if (record.empty()) return 0;
  ByteCursor cursor(record.subspan(kSceneRecordAreaOffset, 2));
  return cursor.I16();
}

std::string SceneFileOfEntry(const CMsoulResource& resource, int index) {
  if (index < 0) return {};
  const auto record = SceneTableRecord(resource, index + 1);
  if (record.empty()) return {};
  const auto* name = reinterpret_cast<const char*>(record.data() + kSceneRecordNameOffset);
  return std::string(name, strnlen(name, kSceneRecordNameBytes)) + ".SB";
}

std::array<std::uint16_t, 2> SceneEventBases(const CMsoulResource& resource, int sceneNumber) {
  const auto record = SceneTableRecord(resource, sceneNumber);
  if (record.empty()) return {0, 0};
  ByteCursor cursor(record.subspan(kSceneRecordFirstEventOffset, 4));
  const std::uint16_t first = cursor.U16();
  return {first, cursor.U16()};
}

AreaTransition AreaTransitionFor(int area, bool prologueRan) {
  if (area != 1) return {"K035.SB", "night"};
  return prologueRan ? AreaTransition{"L002.SB", "morning2"} : AreaTransition{"B006.SB", "morning1"};
}

namespace {

// The transition that leads the game into `area`.
AreaTransition TransitionInto(const CGameMain& game, int area) {
  const bool prologueRan = game.eventRunner && game.eventRunner->RunCountOf(game.prologueEvent) > 0;
  return AreaTransitionFor(area, prologueRan);
}

}  // namespace

void CGameMain::ChangeStageByIndex(int index, int entry) {
  if (!msoulResource) return;
  const std::string file = SceneFileOfEntry(*msoulResource, index);
  if (file.empty()) {
    if (index >= 0) TellSceneTableLacks(*msoulResource, "entry " + std::to_string(index));
    return;
  }
  ChangeStage(file, entry);
}

bool CGameMain::ChangeStageAtExit(const std::string& name, int entry) {
  if (const auto refused = RefusedStageFile(msoulResource.get(), name)) {
    TellRefusedExit(*refused);
    return false;
  }
  EnterCheckedStage(name, entry);
  return true;
}

bool CGameMain::ChangeStage(const std::string& name, int entry) {
  // Refused before anything changes: a missing stage of another area would otherwise leave the
  // party in the transition stage for good.
  if (const auto refused = RefusedStageFile(msoulResource.get(), name)) {
    TellUnloadableFile(*refused);
    return false;
  }
  EnterCheckedStage(name, entry);
  return true;
}

void CGameMain::EnterCheckedStage(const std::string& name, int entry) {
  SetCursorMode(2, 0);
  if (currentScene && currentScene->automap) currentScene->automap->Show(0);
  if (StartsWithMap(name)) {
    LeaveSceneSpecials(sceneNumber);
    OpenWorldMap(entry);
    return;
  }
  const int area = msoulResource ? SceneAreaOf(*msoulResource, name) : 0;
  if (area == 0 || area == areaIndex) {
    LoadStage(name, entry);
    return;
  }
  pendingStage = name;
  pendingEntry = entry;
  StartAreaTransition(area);
  if (Ending()) return;
  mode = kAreaTransitionMode;
  areaIndex = area;
}

void CGameMain::StartAreaTransition(int area) {
  const AreaTransition transition = TransitionInto(*this, area);
  stageBeforeTransition_ = currentScene ? currentScene->sceneName : std::string();
  areaBeforeTransition_ = areaIndex;
  // Without its stage the transition's cut scene plays over the scene the party leaves, and the
  // destination loads after it all the same: nothing the player asked is refused.
  if (!StageSceneLoads(transition.stage)) QxTellUnloadableFileOnce(StageScenePath(transition.stage));
  showStageBanner = 0;
  LoadStage(transition.stage, 0);
  showStageBanner = 1;
  if (Ending()) return;
  StartCutScene(transition.cutScene, -1);
}

void CGameMain::LoadAreaTransitionDestination() {
  if (StageSceneLoads(pendingStage)) {
    LoadStage(pendingStage, pendingEntry);
    return;
  }
  const std::string destination = StageScenePath(pendingStage);
  if (!StageSceneLoads(stageBeforeTransition_)) {
    EndForUnloadableFile(destination);
    return;
  }
  TellUnloadableFile(destination);
  areaIndex = areaBeforeTransition_;
  LoadStage(stageBeforeTransition_, 0);
  // He stands where he stood, in the exit that led there, perhaps: he has just been told of it.
  toldExitFile_ = destination;
}

void CGameMain::LoadStage(const std::string& name, int entry) {
  mode = kLoadingMode;
  if (worldMap) {
    worldMap.reset();
    QxDirSetImage(".\\Image");
    if (currentScene && currentScene->sceneName == name) {
      InstallSceneSpecials(sceneNumber);
      ReplaceParty(entry);
      return;
    }
  }
  if (!SwitchScene(name, entry)) return;
  PlaceParty(entry);
  HandSceneToParty(*this);
  ApplyObjectSwitches();
  PostLoadSetup();
  InstallSceneSpecials(sceneNumber);
}

int CGameMain::SwitchScene(const std::string& name, int entry) {
  if (!StageSceneLoads(name)) return 0;
  if (!scene) return 0;
  LeaveSceneSpecials(sceneNumber);
  SetFieldVisible(0, 0);
  TheForceMouse().Play(50000, 50, 300);
  SetLoading(1, 0);
  scene->UnloadScene(entry == kEntryKeepNoStates ? 0 : 1);
  // The NPC that was talking went with the old scene's actors.
  talkingNpc = nullptr;
  talkingNpcObject = 0;
  scene->LoadScene(name);
  if (!scene->HasSceneData()) {
    // The old scene has gone: without the new one the game cannot go on.
    mode = kNoSceneMode;
    SetLoading(0, 0);
    EndForUnloadableFile(StageScenePath(name));
    return 0;
  }
  interactions.EnterStage();
  TakeStageEventBases(*this, name);
  if (SceneEnvironment* environment = scene->world->Environment()) stageEffectBits = static_cast<int>(environment->GetEffects());
  if (mode == kCutSceneMode) {
    SetLoading(0, 1);
  } else {
    SetLoading(0, 0);
    SetFieldVisible(1, 0);
  }
  const std::string bannerText = showStageBanner ? SceneDisplayName(scene->sceneRecord) : std::string();
  sceneBanner.Show(bannerText.c_str(), kBannerFrames);
  ReadStageEncounters(sceneNumber);
  return 1;
}

void CGameMain::PlaceParty(int entry) {
  MScene* loaded = currentScene;
  if (!loaded || !loaded->sceneData || !loaded->world) return;
  const QxHandle terrain = loaded->world->Terrain();
  if (entry == 0) {
    PlaceStageParty(nullptr, nullptr, terrain);
    return;
  }
  std::array<float, 3> position = loaded->sceneData->startPosition;
  std::array<float, 3> direction{0.0f, 1.0f, 0.0f};
  if (entry > 0) loaded->sceneData->FindPoint(entry, position.data(), direction.data());
  PlaceStageParty(position.data(), direction.data(), terrain);
}

void CGameMain::ReplaceParty(int entry) {
  MScene* loaded = currentScene;
  if (!loaded || !loaded->sceneData || !loaded->world) return;
  SetFieldVisible(0, 0);
  PlaceParty(entry);
  loaded->SaveSceneStates();
  loaded->PrepareScene();
  SetFieldVisible(1, 0);
  PostLoadSetup();
}

void CGameMain::PostLoadSetup() {
  toldExitFile_.clear();
  atTitle_ = false;
  interactions.Rescan();
  mode = kLoadingMode;
  SetFieldInput(kStageInputOff);
  ResetFollowCameraOnLeader();
  // The field's part comes last: its proximity scan may start an NPC's talk, with its own mode.
  SetUpFieldAfterLoad();
}

void CGameMain::ResetFollowCameraOnLeader() {
  MScene* scene = currentScene;
  if (!scene || !scene->followCamera || !party.leaderNode) return;
  FollowCamera& camera = *scene->followCamera;
  scene->SetupFollowCamera(party.leaderNode, 0, kStageCurrentViewport);
  camera.Follow(0.0f, camera.viewAngles[1], party.leaderHeight);
  // The leader kind's camera distance sets how far back the camera stands.
  camera.PlaceAtTarget(kStageCameraDistanceScale * camera.leaderDistance);
  camera.SetElevation(kStageCameraElevation);
  // A scene prepares itself at the default range: the stage's first culling already keeps what
  // the settings let the player see, however the stage was reached.
  ApplyViewRange();
  scene->RefreshView(1);
  camera.Update();
}

bool CGameMain::EnterFirstStage(const std::string& name) {
  // The game's party is made anew, its bodies too: the leader's set-up gives it his.
  party.Reset();
  leaderBody = 0;
  if (!scene) {
    if (!IsPlainStageName(name)) return false;
    scene = std::make_unique<MScene>(name, msoulResource.get());
    if (!scene->HasSceneData()) {
      EndForUnloadableFile(StageScenePath(name));
      return false;
    }
    if (scene->world && scene->world->Environment())
      stageEffectBits = static_cast<int>(scene->world->Environment()->GetEffects());
    society = std::make_unique<CSocietyExt>(scene->followCamera ? scene->followCamera->CameraNode() : 0);
    scene->CreateLights();
    if (battleSystem) battleSystem->AttachToSociety(society.get());
    QxCdClose();
    QxCdOpenDefault();
    ReadStageEncounters(sceneNumber);
    QxTimerSet(kModeStepSlot, kModeStepRate, GameModeStepCallback, 1);
    TakeStageEventBases(*this, name);
    mode = kLoadingMode;
    InstallSceneSpecials(sceneNumber);
  } else if (!SwitchScene(name, kEntryKeepNoStates)) {
    // A missing file leaves the old scene, which is not this game's: the game cannot go on.
    if (!Ending()) EndForUnloadableFile(StageScenePath(name));
    return false;
  }
  if (msoulResource) areaIndex = SceneAreaOf(*msoulResource, name);
  if (eventRunner) eventRunner->Reset();
  return true;
}

void CGameMain::OpenWorldMap(int entry) {
  PutOpenScreenAside();
  SetFieldVisible(0, 0);
  SetLoading(1, 0);
  if (currentScene) currentScene->SetVisible(0, 0);
  worldMap = std::make_unique<WorldMap>();
  worldMap->Build(".\\image\\map.qxo");
  // The choice is loaded by the mode step once the screen's step has returned.
  worldMap->SetChosenCallback([this](const std::string& chosen, int chosenEntry) {
    pendingStage = chosen;
    pendingEntry = chosenEntry;
    worldMapChosen = 1;
  });
  const bool flag16 = TestFlag(kWorldMapFlag);
  const bool prologuePending = !eventRunner || eventRunner->RunCountOf(prologueEvent) == 0;
  for (int area = 1; area <= kWorldMapAreas; ++area)
    worldMap->SetArea(area, TestFlag(area) ? 1 : 0, flag16 ? 1 : 0, prologuePending ? 1 : 0);
  const int oldArea = areaIndex;
  areaIndex = flag16 ? 2 : 1;
  worldMap->Open(entry, TestFlag(entry) ? 1 : 0, oldArea, prologuePending ? 1 : 0);
  mode = kWorldMapMode;
  SetFieldInput(kStageInputOff);
  BindWorldMapKeys();
  SetLoading(0, 0);
  if (currentScene) currentScene->SetVisible(1, 0);
}

}  // namespace game
