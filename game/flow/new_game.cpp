// A new game: the hero's start set and first stage, the opening cut scene.
#include "engine/audio/qx_sound.h"
#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/data/soul_res_reader.h"
#include "game/flow/game_services.h"
#include "game/interface/game_ui_controller.h"
#include "game/world/scene_manager.h"

namespace game {

namespace {

struct NewGameStart {
  int startSet;
  int heroChoice;
  const char* stage;
  const char* cutScene;
};

// The start menu's value 1 picks the second hero, 0 the first.
NewGameStart NewGameStartFor(int hero) {
  return hero == 1 ? NewGameStart{1, 2, "a013.SB", "f_start"} : NewGameStart{0, 1, "a004.SB", "start"};
}

}  // namespace

void CGameMain::NewGame(int hero) {
  const NewGameStart start = NewGameStartFor(hero);
  QxCdStop();
  soulResReader_.reset();
  soulResReader_ = std::make_unique<CSoulResReader>(start.startSet);
  heroChoice = start.heroChoice;
  const bool hadScene = stageScene != nullptr;
  if (hadScene && stageScene->automap) stageScene->automap->Clear();
  if (stageServices.loadTalks) stageServices.loadTalks();
  EnterFirstStage(start.stage);
  if (!hadScene && heroChoice == 2 && stageServices.readSuperSave) stageServices.readSuperSave();
  if (stageServices.setupLeader) stageServices.setupLeader();
  ReplaceParty(-1);
  ApplyObjectSwitches();
  PostLoadSetup();
  itemPool = std::make_unique<CGDItemPool>(g_gameDataBase);
  itemPool->RebuildSlots();
  GameUISetData(&g_gameDataBase, msoulResource.get(), itemPool.get(), eventRunner.get());
  if (stageServices.setFieldVisible) stageServices.setFieldVisible(1, 0);
  if (stageServices.startCutScene) stageServices.startCutScene(start.cutScene, -1);
  if (stageServices.registerModeStep) stageServices.registerModeStep();
}

}  // namespace game
