// What the event commands do in the running game: the operations of the game object and of the
// parts it owns (the party, the field's interactions, the scene).
#pragma once

#include <string>

#include "game/flow/event_runner.h"

namespace game {

class CGameMain;

class GameEventActions : public EventActions {
 public:
  explicit GameEventActions(CGameMain& game) : game_(game) {}

  void StartTalk(const std::string& entry, int value) override;
  void StartCutScene(const std::string& name) override;
  void StartMiniGame(int game) override;
  void StartBattle(int kind, int number) override;
  void SetFrameSkip() override;
  void SetFlag(int flag, int on) override;
  void ChangeMoney(int sign, int amount) override;
  int Money() override;
  int ItemCount(int kind, int id) override;
  bool IsPartyMember(int hero) override;
  void GiveOrTake(int kind, int id, int count) override;
  void LeaderLearns(int entry) override;
  void ChangeLeaderKind(int kind) override;
  void AddLeaderAttribute(int attribute, int value) override;
  void ChangeScene(int sceneIndex, int entryPoint) override;
  void BeginFade(int fadeOut) override;
  void SetSwitch(int switchNumber, bool on) override;
  void EnableEffect(int bit, bool on) override;
  void StopParty() override;
  int HeroChoice() override;
  void EndTalk() override;
  bool GameEnding() override;

 private:
  CGameMain& game_;
};

}  // namespace game
