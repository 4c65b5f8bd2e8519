// Loading a saved game: the slot is read and checked whole, then the running game is reset by
// entering the saved scene and every section is put back into its owner, followed by the
// steps that make the scene playable at the saved place.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/qx_core.h"
#include "game/components/data_file_bytes.h"
#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/data/msoul_resource.h"
#include "game/data/system_config.h"
#include "game/flow/event_runner.h"
#include "game/flow/field_interactions.h"
#include "game/flow/game_mode.h"
#include "game/flow/follow_camera.h"
#include "game/flow/game_object.h"
#include "game/flow/save_event_state.h"
#include "game/flow/save_file_format.h"
#include "game/flow/save_memory_files.h"
#include "game/flow/save_npc_records.h"
#include "game/flow/party.h"
#include "game/flow/save_party_sections.h"
#include "game/flow/save_run_counts.h"
#include "game/flow/save_slot_acceptance.h"
#include "game/flow/save_slot_content.h"
#include "game/flow/scene_behaviours.h"
#include "game/flow/stages.h"
#include "game/interface/shop_sale_list.h"
#include "game/talk/talk_runner.h"
#include "game/world/npc_actor.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_manager_table.h"
#include "platform/debug_trace.h"

namespace game {

namespace {

constexpr const char* kLoadTalkScript = "talk.pt";

// The slot and the scene file it enters; when either is refused (with a debug text), no slot
// and the file the player is told of: the slot's, or the scene's when that does not load.
struct CheckedSaveSlot {
  std::optional<ParsedSaveSlot> saved;
  std::string sceneFile;
  std::string refusedFile;
};

// Whether a scene record names the 1-based scene as one of its battle stages.
bool SavedSceneIsBattleStage(const CMsoulResource& resource, int sceneNumber) {
  EncounterTable encounters;
  for (int record = 1; !SceneTableRecord(resource, record).empty(); ++record) {
    ReadSceneEncounters(encounters, SceneTableRecord(resource, record));
    for (const int stage : encounters.battleStages)
      if (stage == sceneNumber) return true;
  }
  return false;
}

CheckedSaveSlot ReadCheckedSaveSlot(CGameMain& game, int slot) {
  const std::string slotFile = SaveSlotFileName(slot, "sav");
  const CheckedSaveSlot refused{std::nullopt, {}, slotFile};
  if (!game.msoulResource || !game.eventRunner) return refused;
  const auto file = ReadDataFileBytes(slotFile);
  if (!file) {
    platform::debugTrace("Save slot " + std::to_string(slot) + " cannot be read");
    return refused;
  }
  auto saved = AcceptSaveSlot(game, *file);
  if (!saved) return refused;
  const int sceneNumber = saved->SummaryWord(SaveSummaryField::kSceneIndex);
  std::string sceneFile = SceneFileOfEntry(*game.msoulResource, sceneNumber - 1);
  if (!StageSceneLoads(sceneFile)) {
    // An arena is no stage the party walks in: the slot naming it is at fault, not a scene file
    // the game never asked for.
    if (SavedSceneIsBattleStage(*game.msoulResource, sceneNumber)) {
      platform::debugTrace("Save file refused: its scene " + sceneFile + " is a battle stage");
      return refused;
    }
    platform::debugTrace("Save file refused: its scene " + sceneFile + " does not load");
    return {std::nullopt, {}, StageScenePath(sceneFile)};
  }
  return {std::move(saved), std::move(sceneFile), {}};
}

void RestoreSavedSouls(const std::vector<CGDMainManSoul>& souls) {
  for (const CGDMainManSoul& saved : souls) {
    if (CGDMainManSoul* soul = g_gameDataBase.FindMainManSoul(saved.id))
      RestoreHeroSoul(*soul, saved);
    else
      platform::debugTrace("Save file: hero soul " + std::to_string(saved.id) + " is not in the database");
  }
}

// The sections in their file order, each into its owner.
void ApplySavedSections(CGameMain& game, const ParsedSaveSlot& saved) {
  EventRunner& runner = *game.eventRunner;
  if (saved.Has(kSavePartySection)) g_gameDataBase.party = saved.party;
  if (saved.Has(kSaveHeroSouls)) RestoreSavedSouls(saved.souls);
  if (saved.Has(kSaveFlagsAndSwitches)) {
    UnpackSaveBits(saved.storyFlags, game.storyFlags);
    UnpackSaveBits(saved.switchBits, runner.Switches());
  }
  if (saved.Has(kSavePlainRunCounts)) RestorePlainRunCounts(runner.RunCounts(), saved.plainRunCounts);
  if (saved.Has(kSaveSceneStates) && game.currentScene && game.currentScene->stateStore)
    *game.currentScene->stateStore = saved.sceneStates;
  if (saved.Has(kSaveEventState)) {
    RestoreEventState(saved.eventState, runner, game.specials->elapsed);
  }
  if (saved.Has(kSaveItemPool))
    ReadFromBytes(saved.itemPool, [&game](std::FILE* file) { return game.itemPool->ReadSave(file); });
  else
    game.itemPool->RebuildSlots();
  if (saved.Has(kSaveSwitchLists)) {
    game.pendingSwitches.clear();
    for (const PendingSwitch& pending : saved.switchLists.pending) game.pendingSwitches.emplace_back(pending.object, pending.state);
  }
  if (saved.Has(kSaveTalkData) && game.talkRunner && game.talkRunner->Player()) {
    CTalkPlayer& player = *game.talkRunner->Player();
    ReadFromBytes(saved.talkData, [&player](std::FILE* file) { return player.LoadVariables(file); });
  }
  if (saved.Has(kSaveRunCounts)) RestoreRunCounts(runner.RunCounts(), saved.runCounts, game.firstEvent);
  if (saved.Has(kSaveShopList))
    ReadFromBytes(saved.shopList, [&game](std::FILE* file) { return ReadShopSaleList(game.shopSales, file); });
}

// The NPC states of the slot's scene-object records.
std::vector<CGameMain::SavedNpcState> SavedNpcStatesOf(const std::vector<SceneObjectRecord>& records) {
  std::vector<CGameMain::SavedNpcState> states;
  states.reserve(records.size());
  for (const SceneObjectRecord& record : records) states.push_back(SavedNpcStateOf(record));
  return states;
}

// The automap of the slot over the loaded scene, with the scene's area markers, hidden.
void LoadSavedAutomap(CGameMain& game, int slot) {
  MScene* scene = game.currentScene;
  if (!scene || !scene->automap || !scene->world) return;
  // The grids are kept by the name the scene was loaded with, which the load took from the
  // scene table. A slot without a readable automap has explored nothing: no grid of the game
  // before stays.
  if (scene->automap->LoadFile(SaveSlotFileName(slot, "map"), scene->sceneName, scene->world->TerrainNode()) != 0)
    scene->automap->Clear();
  scene->AddPortalMarkers(-1);
  scene->automap->Show(0);
}

}  // namespace

int CGameMain::LoadGame(int slot) {
  const CheckedSaveSlot checked = ReadCheckedSaveSlot(*this, slot);
  if (!checked.saved) {
    // The loading screen down and back where the load was asked (the title as it was, or the
    // field), the player is told.
    if (loadingShown) SetLoading(0, 1);
    if (atTitle_ || !currentScene) {
      OpenTitle(titleArguments_);
    } else {
      ResetAfterMenu();
      ApplyDisplaySettings();
    }
    TellUnloadableFile(checked.refusedFile);
    return 0;
  }
  const ParsedSaveSlot& saved = *checked.saved;

  // The slot is the game from now on: nothing of the game played until now stays behind.
  ForgetLastGame();
  mode = kModeEvents;
  if (talkRunner) talkRunner->LoadScript(kLoadTalkScript);
  g_gameDataBase.party.values[2] = saved.SummaryInt(SaveSummaryField::kTickCount);
  g_gameDataBase.party.values[CGDPartyData::kMoney] = saved.SummaryInt(SaveSummaryField::kMoney);
  if (!EnterFirstStage(checked.sceneFile)) return 0;
  ApplySavedSections(*this, saved);

  g_gameDataBase.party.members = {saved.SummaryWord(SaveSummaryField::kLeaderId)};
  if (!SetupLeader(*this)) return 0;
  ApplyObjectSwitches();
  // The saved NPC states go back onto the scene's actors when there is one for each.
  PutNpcsBack(SavedNpcStatesOf(saved.switchLists.objects));
  InstallSceneSpecials(sceneNumber);
  if (MScene* scene = currentScene) {
    scene->RestoreSceneStates();
    scene->ApplySwitchStates();
  }
  const std::array<float, 3> position = {saved.SummaryFloat(SaveSummaryField::kPosition),
                                         saved.SummaryFloat(SaveSummaryField::kPosition + 4),
                                         saved.SummaryFloat(SaveSummaryField::kPosition + 8)};
  const std::array<float, 3> direction = {saved.SummaryFloat(SaveSummaryField::kDirection),
                                          saved.SummaryFloat(SaveSummaryField::kDirection + 4),
                                          saved.SummaryFloat(SaveSummaryField::kDirection + 8)};
  if (currentScene && currentScene->world) PlaceStageParty(position.data(), direction.data(), currentScene->world->Terrain());
  if (FollowCamera* camera = currentScene ? currentScene->followCamera.get() : nullptr; camera && settings)
    camera->SetMouseSensitivity(settings->StoredLevelA());
  modeCounter = 0;
  PostLoadSetup();

  LoadSavedAutomap(*this, slot);
  if (MScene* scene = currentScene; scene && scene->followCamera) {
    scene->RefreshView(1);
    scene->Update(0);
  }
  QxTimerSet(kModeStepSlot, kModeStepRate, GameModeStepCallback, 1);
  return 1;
}

}  // namespace game
