// The battle system's own control: the fight the mode machine starts goes to the game object's
// CBattleSys through the battle agency.
#include "game/flow/battle_control.h"

#include <string>

#include "game/battle/battle_agency.h"
#include "game/battle/battle_start_info.h"
#include "game/battle/battle_system.h"
#include "game/flow/game_object.h"
#include "game/world/scene_file.h"
#include "platform/debug_trace.h"

namespace game {
namespace {

// Holds the game object by reference, so the game object has to outlive this control; every
// operation looks its battle system up again on each call rather than keeping it.
class BattleSystemControl : public BattleControl {
 public:
  explicit BattleSystemControl(CGameMain& game) : game_(game) {}

  bool Start(const BattleStart& start) override {
    CBattleSys* battle = System("Start");
    if (!battle) return false;
    // The item callbacks and all agency settings are handed over before StartBattle, so the battle
    // sees them from its first frame; the four key slots are copied one by one into the agency.
    game_.LendBattleItemCallbacks();
    BattleAgency& agency = *BattleAgency::Instance();
    for (int slot = 0; slot < 4; ++slot) agency.DefineKey(slot, start.keys[static_cast<std::size_t>(slot)]);
    agency.SetMousePrecision(start.precision);
    agency.modelFlags = start.modeWord;
    agency.musicTrack = start.musicTrack;
    BattleStartInfo info;
    info.sceneName = start.stage;
    info.enemyIds.assign(start.enemies.begin(), start.enemies.end());
    info.enemyListFile = start.enemyListFile;
    return battle->StartBattle(info) != 0;
  }
  bool Running() override {
    CBattleSys* battle = System("Running");
    // Running passes null because only the running flag matters here.
    return battle && battle->IsInBattle(nullptr) != 0;
  }
  int Outcome() override {
    CBattleSys* battle = System("Outcome");
    int outcome = 0;
    // Outcome ignores the running flag and reads only the written outcome, so it stays 0 without a
    // battle system.
    if (battle) battle->IsInBattle(&outcome);
    return outcome;
  }
  void End() override {
    if (CBattleSys* battle = System("End")) battle->EndBattle();
  }
  void Resume() override {
    if (System("Resume")) BattleAgency::Instance()->ResumeBattle();
  }
  SceneWorld* StageWorld() override {
    CBattleSys* battle = System("StageWorld");
    // Null when either the battle system or its scene is missing.
    return battle && battle->Scene() ? battle->Scene()->World() : nullptr;
  }

 private:
  // The game object's battle system, or null with a developer trace naming the operation.
  CBattleSys* System(const char* operation) const {
    // The trace is written on every call that finds no battle system, so a poll of Running each
    // frame traces each frame.
    if (!game_.battleSystem) platform::debugTrace(std::string("Battle ") + operation + ": no battle system\n");
    return game_.battleSystem.get();
  }

  CGameMain& game_;
};

}  // namespace

std::unique_ptr<BattleControl> MakeBattleSystemControl(CGameMain& game) {
  return std::make_unique<BattleSystemControl>(game);
}

}  // namespace game
