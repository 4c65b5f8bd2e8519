// The enemies' behaviour states: stateless singletons that decide, tick by tick and message
// by message, what an enemy does next. The enemy holds its current state; every operation
// receives the enemy. An event that a state ignores returns 0.
#pragma once

namespace game {

class CFEnemy;
struct FighterMessage;

class CUnitState {
 public:
  // Makes the state current; it runs from the enemy's next tick.
  static void ChangeState(CFEnemy& enemy, CUnitState* state);

  virtual int OnAllyAlarm(CFEnemy& enemy, int frames);
  virtual int OnBlocked(CFEnemy& enemy);
  virtual int OnHeavyHit(CFEnemy& enemy, const FighterMessage& message);
  virtual int OnRelease(CFEnemy& enemy, const FighterMessage& message);
  virtual int OnCure(CFEnemy& enemy, const FighterMessage& message);
  virtual int OnDisarm(CFEnemy& enemy, const FighterMessage& message);
  virtual int OnParalyse(CFEnemy& enemy, const FighterMessage& message);
  virtual int OnHit(CFEnemy& enemy, const FighterMessage& message);
  virtual int OnDirectHit(CFEnemy& enemy, const FighterMessage& message);
  virtual int OnThreat(CFEnemy& enemy, const FighterMessage& message);
  virtual void Update(CFEnemy& enemy, int ticks) = 0;
  // The number the AI overlay shows for the state (15-32).
  virtual int OverlayNumber() const = 0;

 protected:
  CUnitState() = default;
  ~CUnitState() = default;
};

// The state of an enemy that has no state: 0.
int OverlayNumberOf(const CUnitState* state);

// The eighteen states.
class CUnitApproachAttackRange;
class CUnitApproachForCureAlly;
class CUnitApproachForReleaseAlly;
class CUnitBeBlock;
class CUnitBeSnatch;
class CUnitCureAlly;
class CUnitCureSelf;
class CUnitDie;
class CUnitDoingAttack;
class CUnitEscape;
class CUnitFallDown;
class CUnitNearAlly;
class CUnitPalsy;
class CUnitPrepareAttack;
class CUnitReleaseAlly;
class CUnitResumeAttack;
class CUnitStandUp;
class CUnitWait;

// The single instance of a state, made on first use and kept for the life of the program.
template <class State>
CUnitState* UnitState();

}  // namespace game
