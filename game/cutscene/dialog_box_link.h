// The game's dialogue box (CDialogPlayerEx) behind the calls the cut-scene's dialogue actor
// makes: it registers with the menu agency when it starts, so that the player's clicks reach it.
#pragma once

#include <memory>
#include <string>

#include "game/cutscene/dialog_actor.h"
#include "game/cutscene/dialog_player_ex.h"

namespace game {

class CutsceneDialogPlayer final : public CutsceneDialogBox {
 public:
  explicit CutsceneDialogPlayer(const std::string& path);
  ~CutsceneDialogPlayer() override;

  int StartExDefault(const char* entry, const char* substitute) override;
  int StartChoiceDefault(const char* entry, const char* substitute) override;
  void ShowDecor(int show) override;
  void SetWaitingMark(int on) override;
  void SetDefaultTextColour(int red, int green, int blue) override;
  void SetTextBackColour(int first, int second, int third) override;
  int SetModes(int kind, int waitMode, int instant) override;
  int SetPosition(int x, int y) override;
  int IsBusy() override;
  int ChosenValue() override;
  void Animate() override;
  int Step(int ticks) override;
  void Hide() override;
  void SetKind(int kind) override;

  const CDialogPlayerEx& Box() const;

 private:
  class Player;
  std::unique_ptr<Player> box_;
};

// Makes the game's dialogue box for the dialogue actors.
CutsceneDialogBoxFactory GameDialogBoxFactory();

}  // namespace game
