// The battle's control states: the abstract state whose step the battle system runs each
// frame and which receives every input event, and the system state that runs the phases
// belonging to no hero: the opening camera shots, the victory with its result and level-up
// windows, the defeat, and the end of the battle. The phase is the battle's state code.
#pragma once

#include "game/battle/battle_result.h"

namespace game {

class CBattleSys;

class CGBSState {
 public:
  virtual ~CGBSState() = default;
  virtual int Step(CBattleSys* battle, int ticks) = 0;
  virtual int OnMessage(CBattleSys* battle, int type, int a, int b) = 0;
};

class CSysState : public CGBSState {
 public:
  // Phases.
  static constexpr int kOpening = 0;
  static constexpr int kOpeningShots = 50;
  static constexpr int kClosing = 900;
  static constexpr int kVictory = 901;
  static constexpr int kVictoryTrack = 903;
  static constexpr int kDefeat = 911;
  static constexpr int kDefeatTrack = 913;
  static constexpr int kResultShown = 920;
  static constexpr int kEnd = 999;
  // Input events.
  static constexpr int kEventLeftButton = 16;
  static constexpr int kEventMouseMove = 20;
  static constexpr int kEventKey = 22;
  static constexpr int kEscapeKey = 27;
  // Limits of the battle script that choose the opening shots (-1, none set, counts as set).
  static constexpr int kLimitHeroShot = 0x2000A;
  static constexpr int kLimitEnemyShot = 0x2000B;

  // The one system state, never deleted.
  static CSysState* Instance();
  // The battle camera's update, then the phase's step; 1.
  int Step(CBattleSys* battle, int ticks) override;
  // Clicks by phase, the cursor follows the mouse, Escape ends the battle lost; 1.
  int OnMessage(CBattleSys* battle, int type, int a, int b) override;

  // What the battle's enemies gave, handed to the hero soul and the party: money and up to
  // three drops from each enemy that did not escape, experience by how each enemy ended,
  // level-ups and kills. The battle's result is then settled.
  static BattleResult SettleResult(CBattleSys* battle);

 private:
  void ShootHero(CBattleSys* battle);
  void ShootEnemy(CBattleSys* battle);
  void ShootOverview(CBattleSys* battle);
  void BeginHeroControl(CBattleSys* battle);
  void StepOpeningShots(CBattleSys* battle);
  void StepVictory(CBattleSys* battle);
  void StepDefeat(CBattleSys* battle);
  // Track 7 or 8 around the hero from where the camera stands, at the given height angle.
  void ClosingTrack(CBattleSys* battle, int track, float phi);
  // The defeat view's one shift from the track's own placement: it circles the middle of the
  // hero's body as he falls and lies, not the point over his feet where his chest was, round
  // which the body lying behind it would leave the frame as the camera comes round to his back.
  void CircleTheFallenHero(CBattleSys* battle);
  void OnClick(CBattleSys* battle);
};

}  // namespace game
