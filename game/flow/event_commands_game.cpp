// The event commands' effects on the running game.
#include <algorithm>
#include <cstring>
#include <string>

#include "game/data/game_database.h"
#include "game/data/msoul_resource.h"
#include "game/data/party_data.h"
#include "game/data/party_leader.h"
#include "game/flow/event_runner_game.h"
#include "game/flow/follow_camera.h"
#include "game/flow/game_object.h"
#include "game/world/scene_environment.h"
#include "game/world/scene_manager.h"
#include "platform/debug_trace.h"

namespace game {

namespace {
constexpr int kEventFadeHold = 1;
constexpr int kEventCameraEffects = 2 | 4 | 8;  // rain, sun, lens flare
constexpr int kEventLearnedText = 16;  // the message board's text before a learned record's name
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

bool GameEventActions::IsPartyMember(int hero) { return game_.party.IsMember(hero); }

void GameEventActions::GiveOrTake(int kind, int id, int count) { game_.interactions.GiveOrTake({{kind, id, count}}); }

void GameEventActions::LeaderLearns(int entry) { game_.LeaderLearns(entry); }

void GameEventActions::ChangeLeaderKind(int kind) { game::ChangeLeaderKind(game_, kind); }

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

void GameEventActions::SetSwitch(int switchNumber, bool on) { game_.interactions.SetSceneSwitch(switchNumber, on); }

void GameEventActions::EnableEffect(int bit, bool on) {
  MScene* scene = game_.currentScene;
  if (!scene || !scene->world || !scene->world->Environment()) return;
  // The stage keeps the story's weather: every return to the field applies these bits again.
  game_.stageEffectBits = on ? game_.stageEffectBits | bit : game_.stageEffectBits & ~bit;
  scene->world->Environment()->EnableEffect(static_cast<std::uint32_t>(bit), on);
  if (bit & kEventCameraEffects) game_.ResetFollowCameraOnLeader();
}

void GameEventActions::StopParty() { game_.party.SetMoveState(kPartyStand); }

int GameEventActions::HeroChoice() { return game_.heroChoice; }

void GameEventActions::EndTalk() { game_.EndTalk(); }

bool GameEventActions::GameEnding() { return game_.Ending(); }

void CGameMain::BuildEventRunner() {
  eventActions = std::make_unique<GameEventActions>(*this);
  const EventTables tables = msoulResource ? EventTablesOf(*msoulResource, &firstEvent, &firstObjectEvent) : EventTables{};
  eventRunner = std::make_unique<EventRunner>(tables, storyFlags, eventActions.get());
}

void CGameMain::LeaderLearns(int record) {
  CGDMainManSoul* leader = FindPartyLeader(g_gameDataBase);
  if (!leader) {
    platform::debugTrace("Event command 10: the party has no leader\n");
    return;
  }
  if (record < 1 || static_cast<std::size_t>(record) > leader->records.size()) {
    platform::debugTrace("Event command 10: the leader has no record " + std::to_string(record) + "\n");
    return;
  }
  leader->UnlockRecord(record);
  const auto& name = leader->records[static_cast<std::size_t>(record - 1)].name;
  const std::string recordName(name.data(), strnlen(name.data(), name.size()));
  const char* learned = msoulResource ? msoulResource->Text(kEventLearnedText) : nullptr;
  messageBoard.ShowMessage("%s %s", learned ? learned : "", recordName.c_str());
}

}  // namespace game
