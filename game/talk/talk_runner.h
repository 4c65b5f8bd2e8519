// The game's talk runner: owns the one CTalkPlayer, loads the talk script into it, starts
// talks and polls the running one each frame of the game's talk mode.
#pragma once

#include <memory>
#include <string>

#include "game/talk/talk_player.h"

namespace game {

class TalkRunner {
 public:
  TalkRunner(int screenWidth, int screenHeight);
  ~TalkRunner();
  TalkRunner(const TalkRunner&) = delete;
  TalkRunner& operator=(const TalkRunner&) = delete;

  // Loads ".\resource\<name>" into the player (made on the first load), sized to the screen,
  // with the game's command procedure behind the scripts' system calls; the player's answer. A
  // script whose load fails (missing, a name used twice or never given) is told once a run with
  // the game's error box naming it; what the parse only reports as a diagnostic is not told.
  int LoadScript(const std::string& name);
  // Marks the runner running and starts the talk of that name.
  CBaseListContainer* StartTalk(const std::string& name);
  // Polls the player; the first poll shows the box and its text, the end of the talk (state 4)
  // hides them and stops the runner. 1 while running.
  int Poll();
  void SetVisible(int boxShown, int textShown);

  CTalkPlayer* Player() const { return player_.get(); }
  int Running() const { return running_; }
  int LastState() const { return lastState_; }

  int gameValue = 0;  // kept for the game when it starts a talk

 private:
  std::unique_ptr<CTalkPlayer> player_;
  int screenWidth_;
  int screenHeight_;
  int running_ = 0;
  int shown_ = 0;
  int lastState_ = kTalkFinished;
};

}  // namespace game
