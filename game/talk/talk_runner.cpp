#include "game/talk/talk_runner.h"

#include "engine/core/qx_unloadable.h"
#include "game/data/game_commands.h"

namespace game {

TalkRunner::TalkRunner(int screenWidth, int screenHeight) : screenWidth_(screenWidth), screenHeight_(screenHeight) {}

TalkRunner::~TalkRunner() = default;

int TalkRunner::LoadScript(const std::string& name) {
  if (!player_) player_ = std::make_unique<CTalkPlayer>();
  player_->SetScreenSize(screenWidth_, screenHeight_);
  SetSystemCallback(ExecuteGameCommand);
  if (player_->Load(".\\resource\\" + name)) return 1;
  // The talks read before the fault stay in use, so the script refuses nothing the player asks
  // for: it is told the first time a run loads it, not at each new or loaded game.
  QxTellUnloadableFileOnce("resource\\" + name);
  return 0;
}

CBaseListContainer* TalkRunner::StartTalk(const std::string& name) {
  running_ = 1;
  return player_ ? player_->StartTalk(name) : nullptr;
}

int TalkRunner::Poll() {
  lastState_ = player_ ? player_->Poll() : kTalkFinished;
  if (!shown_) {
    SetVisible(1, 1);
    shown_ = 1;
  }
  if (lastState_ == kTalkFinished) {
    running_ = 0;
    SetVisible(0, 0);
  }
  return running_;
}

void TalkRunner::SetVisible(int boxShown, int textShown) {
  if (player_) player_->SetVisible(boxShown, textShown);
}

}  // namespace game
