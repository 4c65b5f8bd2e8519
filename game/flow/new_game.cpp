// A new game: the hero's start set and first stage, the opening cut scene.
#include "engine/core/qx_core.h"
#include "game/data/game_database.h"
#include "game/data/item_pool.h"
#include "game/data/soul_res_reader.h"
#include "game/flow/cd_music.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"
#include "game/flow/party.h"
#include "game/flow/stages.h"
#include "game/interface/game_ui_controller.h"
#include "game/interface/shop_sale_list.h"
#include "game/talk/talk_runner.h"
#include "game/world/screen_capture.h"
#include "game/world/scene_manager.h"

namespace game {

namespace {

constexpr const char* kNewGameTalkScript = "talk.pt";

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
  // Refused before anything changes: the title opens again as it was, with the hero choice its
  // arguments gave.
  if (const auto refused = RefusedStageFile(msoulResource.get(), start.stage)) {
    OpenTitle(titleArguments_);
    TellUnloadableFile(*refused);
    return;
  }
  ForgetLastGame();
  if (music) music->Stop();
  soulResReader.reset();
  soulResReader = std::make_unique<CSoulResReader>(start.startSet);
  heroChoice = start.heroChoice;
  if (scene && scene->automap) scene->automap->Clear();
  if (talkRunner) talkRunner->LoadScript(kNewGameTalkScript);
  // The prologue's stage shows no banner: its name would stand over the opening cut scene, and
  // a first game, whose stage is built anew, shows none either.
  showStageBanner = 0;
  const bool entered = EnterFirstStage(start.stage);
  showStageBanner = 1;
  if (!entered) return;
  // The second hero's game carries on what the first hero's ending saved, also when the title
  // kept the first game's scene.
  if (heroChoice == 2) ReadSuperSave();
  if (!SetupLeader(*this)) return;
  PlaceParty(-1);
  ApplyObjectSwitches();
  PostLoadSetup();
  itemPool = std::make_unique<CGDItemPool>(g_gameDataBase);
  itemPool->RebuildSlots();
  GameUISetData(&g_gameDataBase, msoulResource.get(), itemPool.get(), eventRunner.get());
  SetFieldVisible(1, 0);
  StartCutScene(start.cutScene, -1);
  QxTimerSet(kModeStepSlot, kModeStepRate, GameModeStepCallback, 1);
}

void CGameMain::ForgetLastGame() {
  pendingSwitches.clear();
  givenItem = {};
  shopSales.clear();
  pendingBattleEvent = 0;
  battleNumber = 0;
  savedNpcs.clear();
  fieldSavedForMenu = false;
  screenCapture.reset();
  // The event runner's own reset (at the stage's entry) keeps these two, which a save restores.
  if (eventRunner) {
    eventRunner->moneyConditionMet = 1;
    eventRunner->cutSceneEvent = 0;
  }
  interactions.Reset();
  messageBoard.Show(0);
  // Not here, as the game's first stage makes them anew: the party and its bodies, the leader's
  // body node and opacity, the talking NPC, the scene's specials and a menu's pause of them. Nor
  // what is set before it is read: the pending stage, a cut-scene's event and skip, the mode
  // counter (the opening's end or the load sets it), what a menu keeps of the leader (read while
  // fieldSavedForMenu says so), look mode's right click, the board's text (shown with its board);
  // the console's change of leader kind is taken by the next mode step.
}

}  // namespace game
