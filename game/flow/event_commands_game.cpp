// The event commands' effects on the running game.
#include <algorithm>

#include "game/data/game_database.h"
#include "game/data/party_data.h"
#include "game/flow/event_runner_game.h"
#include "game/flow/game_services.h"
#include "game/flow/world_map.h"
#include "game/world/scene_environment.h"
#include "game/world/scene_manager.h"

namespace game {

namespace {
constexpr int kEventFadeHold = 1;
constexpr int kEventCameraEffects = 2 | 4 | 8;  // rain, sun, lens flare
}  // namespace

void GameEventActions::StartTalk(const std::string& entry, int value) { game_.StartTalk(entry.c_str(), value); }

void GameEventActions::StartCutScene(const std::string& name) {
  game_.StartCutScene(name.c_str(), game_.eventRunner->cutSceneEvent);
}

void GameEventActions::StartMiniGame(int game) { game_.StartMiniGame(game); }

void GameEventActions::StartBattle(int kind, int number) { game_.StartBattle(kind, number); }

void GameEventActions::SetFrameSkip() { game_.frameSkip = 1; }

void GameEventActions::SetFlag(int flag, int on) { game_.SetFlag(flag, on); }

void GameEventActions::ChangeMoney(int sign, int amount) { game_.ChangeMoney(sign, amount); }

int GameEventActions::Money() { return game_.GetMoney(); }

int GameEventActions::ItemCount(int kind, int id) {
  const int category = PartyItemCategory(kind);
  if (category < 0) return 0;
  const auto& items = g_gameDataBase.party.categories[static_cast<std::size_t>(category)];
  const auto found = std::find_if(items.begin(), items.end(),
                                  [&](const PartyItem& item) { return item.id == id && item.type == kind; });
  return found == items.end() ? 0 : found->count;
}

bool GameEventActions::IsPartyMember(int hero) {
  const auto& members = g_gameDataBase.party.members;
  return std::find(members.begin(), members.end(), hero) != members.end();
}

void GameEventActions::GiveOrTake(int kind, int id, int count) {
  if (hooks.giveOrTake) hooks.giveOrTake(kind, id, count);
}

void GameEventActions::LeaderLearns(int entry) {
  if (hooks.leaderLearns) hooks.leaderLearns(entry);
}

void GameEventActions::ChangeLeaderKind(int kind) {
  if (hooks.changeLeaderKind) hooks.changeLeaderKind(kind);
}

void GameEventActions::AddLeaderAttribute(int attribute, int value) { game_.ChangeLeaderAttribute(attribute, 1, value); }

void GameEventActions::ChangeScene(int sceneIndex, int entryPoint) {
  game_.modeCounter = 0;
  if (game_.CompareSceneName(sceneIndex, game_.currentScene ? game_.currentScene->sceneName : std::string()) != 0)
    game_.ChangeStageByIndex(sceneIndex, entryPoint);
  else
    game_.ReplaceParty(entryPoint);
}

void GameEventActions::BeginFade(int fadeOut) {
  if (game_.currentScene) game_.currentScene->BeginFade(fadeOut, kEventFadeHold);
}

void GameEventActions::SetSwitch(int switchNumber, bool on) {
  if (hooks.setSwitch) hooks.setSwitch(switchNumber, on);
}

void GameEventActions::EnableEffect(int bit, bool on) {
  MScene* scene = game_.currentScene;
  if (!scene || !scene->world || !scene->world->Environment()) return;
  scene->world->Environment()->EnableEffect(static_cast<std::uint32_t>(bit), on);
  if (bit & kEventCameraEffects) game_.ResetFollowCameraOnLeader();
}

void GameEventActions::StopParty() {
  if (hooks.stopParty) hooks.stopParty();
}

int GameEventActions::HeroChoice() { return game_.heroChoice; }

void GameEventActions::EndTalk() { game_.EndTalk(); }

void CGameMain::BuildEventRunner() {
  eventActions = std::make_unique<GameEventActions>(*this);
  const EventTables tables = msoulResource ? EventTablesOf(*msoulResource, &firstEvent, &firstObjectEvent) : EventTables{};
  eventRunner = std::make_unique<EventRunner>(tables, storyFlags, eventActions.get());
  hooks.runEvent = [this](int kind, std::uint16_t number) { return eventRunner->Trigger(kind, number); };
  hooks.eventRunCount = [this](int n) { return eventRunner->GetRunCount(n); };
  sceneSpecials = [this](int sceneIndex, int flag) {
    if (flag)
      LeaveSceneSpecials(sceneIndex);
    else
      InstallSceneSpecials(sceneIndex);
  };
  links.eventsStacked = [this] { return eventRunner->StackCount() != 0 ? 1 : 0; };
  links.runEvents = [this] { eventRunner->RunStack(); };
  links.nextOpcode = [this] { return eventRunner->NextOpcode(); };
  links.setOutcome = [this](int outcome) { eventRunner->outcome = outcome; };
  links.changeToPendingStage = [this] { LoadStage(pendingStage, pendingEntry); };
  // The NPC's first passing event, as a 1-based number for TriggerEvent; the run is a one-shot
  // one, so the talk ends when its stack has run empty.
  links.npcEvent = [this](int object) {
    const int event = eventRunner->FirstPassingObjectEvent(object);
    if (event < 0) return -1;
    eventRunner->oneShot = 1;
    return event + 1;
  };
  links.worldMapStep = [this](int) {
    if (!worldMap) return 0;
    worldMapChosen = 0;
    worldMap->Step();
    return worldMapChosen;
  };
  hooks.newGame = [this](int hero) { NewGame(hero); };
  hooks.loadingAnimation = [this](bool run) { RunLoadingAnimation(run); };
}

}  // namespace game
