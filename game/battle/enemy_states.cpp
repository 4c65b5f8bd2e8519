/*
 * Behaviour state machine for enemies. Each state type has a single shared instance from
 * UnitState, and an enemy switches state by storing a pointer to it. CFEnemy::Tick calls the
 * current state's Update, and ReceiveMessage routes hits, cures, threats, paralyse, disarm and
 * release messages to the matching On handlers. The base class answers every event with 0;
 * CUnitFighting adds the common handling of hits, cures, disarm and paralyse attempts and threats,
 * CUnitMoving adds ally alarms and blocking, and the other states override only what differs. Most
 * Updates run parts of the common step, then PerformNext, and return while a queued action plays
 * before choosing the next state. From Wait, an enemy goes to approach, cure, release, near-ally
 * or escape states; an attack runs Prepare, Doing and Resume, and hits lead to FallDown then
 * StandUp, or to Die.
 */
#include "game/battle/enemy_states.h"

#include "game/battle/enemy_behaviours.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/fighter_message.h"

namespace game {

// Only the pointer changes: there is no entry or exit step, so callers do their own setup
// (StartCureCast, StopPreparing) before switching. The new state's Update first runs on the
// enemy's next tick.
void CUnitState::ChangeState(CFEnemy& enemy, CUnitState* state) { enemy.state = state; }

// Unless a state overrides it, every event is ignored and answered with 0.
int CUnitState::OnAllyAlarm(CFEnemy&, int) { return 0; }
int CUnitState::OnBlocked(CFEnemy&) { return 0; }
int CUnitState::OnHeavyHit(CFEnemy&, const FighterMessage&) { return 0; }
int CUnitState::OnRelease(CFEnemy&, const FighterMessage&) { return 0; }
int CUnitState::OnCure(CFEnemy&, const FighterMessage&) { return 0; }
int CUnitState::OnDisarm(CFEnemy&, const FighterMessage&) { return 0; }
int CUnitState::OnParalyse(CFEnemy&, const FighterMessage&) { return 0; }
int CUnitState::OnHit(CFEnemy&, const FighterMessage&) { return 0; }
int CUnitState::OnDirectHit(CFEnemy&, const FighterMessage&) { return 0; }
int CUnitState::OnThreat(CFEnemy&, const FighterMessage&) { return 0; }

// Gives 0 for a null state, as after Release.
int OverlayNumberOf(const CUnitState* state) { return state ? state->OverlayNumber() : 0; }

template <class State>
CUnitState* UnitState() {
  // One function-local static per state type, built on first use and shared by every enemy in that
  // state. States therefore hold no per-enemy data; all of it lives in CFEnemy.
  static State instance;
  return &instance;
}

namespace {

void EnterState(CFEnemy& enemy, CUnitState* state) { CUnitState::ChangeState(enemy, state); }

// Down or dead after a hit; a death that leaves no other enemy in the fight starts the
// last-enemy sequence first when `lastEnemySequence`.
void FallOrDie(CFEnemy& enemy, bool lastEnemySequence) {
  // Death is checked first, so a hit that kills goes to Die, never to FallDown.
  if (IsDead(enemy)) {
    // The last-enemy sequence starts before this enemy enters Die.
    if (lastEnemySequence && !OtherEnemyInFight(enemy)) LastEnemyDeathSequence(enemy);
    EnterState(enemy, UnitState<CUnitDie>());
  } else {
    EnterState(enemy, UnitState<CUnitFallDown>());
  }
}

// The common handlers of the event table.
int AllyAlarmHandler(CFEnemy& enemy, int frames) {
  // The wait timer holds the enemy for the alarm's frames; it plays action 12 instead of 11 when
  // its HP is low.
  enemy.SetTimer(CFightingMan::kTimerWait, frames, 1);
  enemy.PerformAction(IsLowHp(enemy) ? 12 : 11);
  EnterState(enemy, UnitState<CUnitWait>());
  return 1;
}

int BlockedHandler(CFEnemy& enemy) {
  // When no side step is possible, the state stays as it was and 0 is returned.
  if (!SideStepChoice(enemy)) return 0;
  EnterState(enemy, UnitState<CUnitBeBlock>());
  return 1;
}

int HeavyHitHandler(CFEnemy& enemy, const FighterMessage& message) {
  // A heavy hit that is ignored or guarded leaves the state unchanged.
  if (!TakeHeavyHit(enemy, message)) return 0;
  FallOrDie(enemy, true);
  return 1;
}

int CureHandler(CFEnemy& enemy, const FighterMessage& message) {
  // Value 1 of the message is added to HP.
  enemy.ChangeHP(message.Get(1), nullptr);
  return 1;
}

int DisarmHandler(CFEnemy& enemy, const FighterMessage& message) {
  // A resisted disarm keeps the current state and returns 0.
  if (!DisarmTest(enemy, message)) {
    DisarmResisted(enemy);
    return 0;
  }
  DisarmReaction(enemy);
  EnterState(enemy, UnitState<CUnitBeSnatch>());
  return 1;
}

int ParalyseHandler(CFEnemy& enemy, const FighterMessage& message) {
  if (!ParalyseTest(enemy, message)) {
    ParalyseResisted(enemy);
    return 0;
  }
  ParalyseReaction(enemy);
  EnterState(enemy, UnitState<CUnitPalsy>());
  return 1;
}

int HitHandler(CFEnemy& enemy, const FighterMessage& message, bool lying) {
  TakeHit(enemy, message);
  // Only a surviving enemy gets the lying timer, which FallDown waits out before getting up.
  if (lying && !IsDead(enemy)) SetLyingTimer(enemy);
  FallOrDie(enemy, true);
  return 1;
}

int DirectHitHandler(CFEnemy& enemy, const FighterMessage& message) {
  TakeDirectHit(enemy, message);
  // A direct hit never starts the last-enemy sequence, even when it kills the last enemy.
  FallOrDie(enemy, false);
  return 1;
}

int ThreatHandler(CFEnemy& enemy) {
  // An enemy that is not scared becomes more aggressive and keeps its state.
  if (!ScareTest(enemy)) {
    RaiseAggression(enemy);
    return 0;
  }
  RetreatChoice(enemy);
  EnterState(enemy, UnitState<CUnitEscape>());
  return 1;
}

// The states that take hits, cures, disarm and paralyse attempts and threats.
class CUnitFighting : public CUnitState {
 public:
  int OnHeavyHit(CFEnemy& e, const FighterMessage& m) override { return HeavyHitHandler(e, m); }
  int OnCure(CFEnemy& e, const FighterMessage& m) override { return CureHandler(e, m); }
  int OnDisarm(CFEnemy& e, const FighterMessage& m) override { return DisarmHandler(e, m); }
  int OnParalyse(CFEnemy& e, const FighterMessage& m) override { return ParalyseHandler(e, m); }
  int OnHit(CFEnemy& e, const FighterMessage& m) override { return HitHandler(e, m, false); }
  int OnDirectHit(CFEnemy& e, const FighterMessage& m) override { return DirectHitHandler(e, m); }
  int OnThreat(CFEnemy& e, const FighterMessage&) override { return ThreatHandler(e); }
};

// The moving states also answer ally alarms and step aside when blocked.
class CUnitMoving : public CUnitFighting {
 public:
  int OnAllyAlarm(CFEnemy& e, int frames) override { return AllyAlarmHandler(e, frames); }
  int OnBlocked(CFEnemy& e) override { return BlockedHandler(e); }
};

// The steps of the common step that most states run: (b), (c), (d).
void BlockTargetTurn(CFEnemy& enemy, int ticks) {
  // The blocker search runs first and turning runs last, so the enemy turns toward the move target
  // set in this same tick.
  SearchBlocker(enemy, true);
  UpdateMoveTarget(enemy);
  TurnTowardMoveTarget(enemy, ticks);
}

// Approaching an ally for a cure or a release: cast once in reach, else move toward it.
void ApproachAlly(CFEnemy& enemy, int ticks, bool (CFightingMan::*wanted)() const, void (*cast)(CFEnemy&),
                  CUnitState* castState) {
  RegainMp(enemy, ticks);
  BlockTargetTurn(enemy, ticks);
  if (PerformNext(enemy)) return;
  // `wanted` is checked again on each tick, so when the ally no longer needs the help, or the
  // target is dead, the enemy goes back to Wait.
  if (TargetAlive(enemy) && (enemy.target->*wanted)()) {
    const int distanceClass = AllyDistanceClassOf(enemy);
    // Distance class 2 means in reach. Other classes add movement candidates with kind bit 1,
    // which PerformNext turns into an action on a later tick.
    if (distanceClass == 2) {
      // The cast starts before the switch, so the cast state only waits for the action to finish.
      cast(enemy);
      EnterState(enemy, castState);
    } else {
      AddMovementCandidates(enemy, distanceClass, 1);
    }
  } else {
    EnterState(enemy, UnitState<CUnitWait>());
  }
}

}  // namespace

class CUnitWait : public CUnitFighting {
 public:
  int OverlayNumber() const override { return 32; }
  void Update(CFEnemy& enemy, int ticks) override {
    RegainMp(enemy, ticks);
    SearchBlocker(enemy, true);
    // A queued action that plays, or a running wait timer, holds the enemy here; IdleChoice runs
    // only when neither does.
    if (PerformNext(enemy) || TimerRuns(enemy, CFightingMan::kTimerWait)) return;
    if (IdleChoice(enemy)) {
      // After a true IdleChoice, code 9 goes to the near-ally state, 11 to escape and 10 to a self
      // cure; any other code falls through to the checks below.
      switch (enemy.behaviourCode) {
        case 9:
          EnterState(enemy, UnitState<CUnitNearAlly>());
          return;
        case 11:
          // The escape point is chosen before the switch, so Escape's AtEscapePoint tests the new
          // point.
          ChooseEscapePoint(enemy);
          EscapeCheck(enemy);
          EnterState(enemy, UnitState<CUnitEscape>());
          return;
        case 10:
          StartCureCast(enemy);
          EnterState(enemy, UnitState<CUnitCureSelf>());
          return;
        default:
          break;
      }
    }
    // Paralysed allies come before weak ones, and both come before attacking the target.
    if (FindParalysedAlly(enemy)) {
      enemy.behaviourCode = 13;
      EnterState(enemy, UnitState<CUnitApproachForReleaseAlly>());
    } else if (FindWeakAlly(enemy)) {
      enemy.behaviourCode = 12;
      EnterState(enemy, UnitState<CUnitApproachForCureAlly>());
    } else if (ApproachChoice(enemy)) {
      EnterState(enemy, UnitState<CUnitApproachAttackRange>());
    } else {
      // With nothing to do, the wait timer is set to 30, so the next choice waits until it runs
      // out.
      enemy.SetTimer(CFightingMan::kTimerWait, 30, 1);
    }
  }
};

class CUnitApproachAttackRange : public CUnitMoving {
 public:
  int OverlayNumber() const override { return 15; }
  void Update(CFEnemy& enemy, int ticks) override {
    RegainMp(enemy, ticks);
    BlockTargetTurn(enemy, ticks);
    if (PerformNext(enemy)) return;
    if (!TargetAlive(enemy)) EnterState(enemy, UnitState<CUnitWait>());
    const int distanceClass = TargetDistanceClassOf(enemy);
    // Class 2 is attack range. Kind 0 means no attack, and kind 6 may become a side step instead.
    if (distanceClass == 2) {
      const int kind = PickAttackKind(enemy);
      if (kind && !(kind == 6 && FaceToFaceSideStep(enemy))) {
        enemy.behaviourCode = 0;
        // When the attack may not start yet, the enemy stays in this state and tries again on the
        // next tick.
        if (AttackMayStart(enemy)) {
          StartPreparing(enemy);
          EnterState(enemy, UnitState<CUnitPrepareAttack>());
        }
      }
    } else {
      // Movement kinds 1, 2 and 3 map to candidate bits 1, 2 and 4, so kind 3 adds bit 4; any
      // other kind adds nothing this tick.
      static constexpr int kMovementKindBits[4] = {0, 1, 2, 4};
      if (const int kind = PickMovementKind(enemy); kind >= 1 && kind <= 3)
        AddMovementCandidates(enemy, distanceClass, kMovementKindBits[kind]);
    }
  }
};

class CUnitApproachForCureAlly : public CUnitMoving {
 public:
  int OverlayNumber() const override { return 16; }
  void Update(CFEnemy& enemy, int ticks) override {
    ApproachAlly(enemy, ticks, &CFightingMan::IsWeak, StartCureCast, UnitState<CUnitCureAlly>());
  }
};

class CUnitApproachForReleaseAlly : public CUnitMoving {
 public:
  int OverlayNumber() const override { return 17; }
  void Update(CFEnemy& enemy, int ticks) override {
    ApproachAlly(enemy, ticks, &CFightingMan::IsParalysed, StartReleaseCast, UnitState<CUnitReleaseAlly>());
  }
};

class CUnitNearAlly : public CUnitMoving {
 public:
  int OverlayNumber() const override { return 26; }
  int OnThreat(CFEnemy&, const FighterMessage&) override { return 0; }
  void Update(CFEnemy& enemy, int ticks) override {
    RegainMp(enemy, ticks);
    BlockTargetTurn(enemy, ticks);
    if (PerformNext(enemy)) return;
    if (!TargetAlive(enemy)) {
      EnterState(enemy, UnitState<CUnitWait>());
      return;
    }
    const int distanceClass = AllyDistanceClassOf(enemy);
    // Once in reach of the ally, the near-ally state ends and the enemy waits.
    if (distanceClass == 2) EnterState(enemy, UnitState<CUnitWait>());
    else AddMovementCandidates(enemy, distanceClass, 1);
  }
};

class CUnitPrepareAttack : public CUnitFighting {
 public:
  int OverlayNumber() const override { return 28; }
  int OnDisarm(CFEnemy& enemy, const FighterMessage& message) override {
    // A disarm that lands stops preparing and goes to Wait, not BeSnatch; a resisted one keeps the
    // enemy preparing.
    if (!DisarmTest(enemy, message)) {
      DisarmResisted(enemy);
      return 0;
    }
    StopPreparing(enemy);
    DisarmReaction(enemy);
    EnterState(enemy, UnitState<CUnitWait>());
    return 1;
  }
  int OnParalyse(CFEnemy& enemy, const FighterMessage& message) override {
    StopPreparing(enemy);
    return ParalyseHandler(enemy, message);
  }
  int OnHit(CFEnemy& enemy, const FighterMessage& message) override {
    StopPreparing(enemy);
    return HitHandler(enemy, message, true);
  }
  int OnThreat(CFEnemy& enemy, const FighterMessage&) override {
    StopPreparing(enemy);
    return ThreatHandler(enemy);
  }
  void Update(CFEnemy& enemy, int ticks) override {
    BlockTargetTurn(enemy, ticks);
    if (PerformNext(enemy)) return;
    if (!TargetAlive(enemy)) {
      EnterState(enemy, UnitState<CUnitWait>());
      StopPreparing(enemy);
      return;
    }
    // The attack waits until both the prepare timer and the current action are over.
    if (TimerRuns(enemy, CFightingMan::kTimerPrepare) || IsActingNow(enemy)) return;
    StopPreparing(enemy);
    // Asked again after preparing; if the attack may no longer start, the enemy goes back to
    // approaching.
    if (AttackMayStart(enemy)) {
      StartAttack(enemy);
      EnterState(enemy, UnitState<CUnitDoingAttack>());
    } else {
      EnterState(enemy, UnitState<CUnitApproachAttackRange>());
    }
  }
};

class CUnitDoingAttack : public CUnitFighting {
 public:
  int OverlayNumber() const override { return 23; }
  void Update(CFEnemy& enemy, int ticks) override {
    SearchBlocker(enemy, true);
    // The move target is not updated here, so the enemy keeps turning toward the point set before
    // the attack.
    TurnTowardMoveTarget(enemy, ticks);
    if (PerformNext(enemy)) return;
    // DeliverAttack runs on each tick that crosses a key frame. Its result stays in hitLanded for
    // the choice below, and a target that died makes every enemy react.
    if (enemy.Creature() && enemy.Creature()->CrossedKeyFrame()) {
      enemy.hitLanded = DeliverAttack(enemy);
      if (!TargetAlive(enemy)) AllTargetLostReactions(enemy);
    }
    if (IsActingNow(enemy)) return;
    // Only a landed hit leads to the resume state, with action 11 played as it starts; a miss goes
    // straight back to Wait.
    if (enemy.hitLanded) {
      StartResuming(enemy);
      enemy.PerformAction(11);
      EnterState(enemy, UnitState<CUnitResumeAttack>());
    } else {
      EnterState(enemy, UnitState<CUnitWait>());
    }
  }
};

class CUnitResumeAttack : public CUnitFighting {
 public:
  int OverlayNumber() const override { return 30; }
  int OnDisarm(CFEnemy& enemy, const FighterMessage& message) override {
    // A disarm that lands goes to BeSnatch without DisarmReaction, unlike the common handler.
    if (!DisarmTest(enemy, message)) {
      DisarmResisted(enemy);
      return 0;
    }
    StopResuming(enemy);
    EnterState(enemy, UnitState<CUnitBeSnatch>());
    return 1;
  }
  int OnParalyse(CFEnemy& enemy, const FighterMessage& message) override {
    StopResuming(enemy);
    return ParalyseHandler(enemy, message);
  }
  int OnHit(CFEnemy& enemy, const FighterMessage& message) override {
    StopResuming(enemy);
    return HitHandler(enemy, message, true);
  }
  int OnThreat(CFEnemy& enemy, const FighterMessage&) override {
    // A threat that does not scare is ignored here, with no rise in aggression.
    if (!ScareTest(enemy)) return 0;
    StopResuming(enemy);
    EnterState(enemy, UnitState<CUnitEscape>());
    return 1;
  }
  void Update(CFEnemy& enemy, int ticks) override {
    BlockTargetTurn(enemy, ticks);
    // The resume timer is checked first, so PerformNext does not run while it lasts.
    if (TimerRuns(enemy, CFightingMan::kTimerResume) || PerformNext(enemy)) return;
    StopResuming(enemy);
    EnterState(enemy, UnitState<CUnitWait>());
  }
};

// Built on the base state, so disarm and paralyse attempts, threats, releases, ally alarms and
// blocking are all ignored while the enemy cures itself.
class CUnitCureSelf : public CUnitState {
 public:
  int OverlayNumber() const override { return 21; }
  int OnHeavyHit(CFEnemy& e, const FighterMessage& m) override { return HeavyHitHandler(e, m); }
  int OnCure(CFEnemy& e, const FighterMessage& m) override { return CureHandler(e, m); }
  int OnHit(CFEnemy& e, const FighterMessage& m) override { return HitHandler(e, m, false); }
  int OnDirectHit(CFEnemy& e, const FighterMessage& m) override { return DirectHitHandler(e, m); }
  void Update(CFEnemy& enemy, int) override {
    if (PerformNext(enemy) || IsActingNow(enemy)) return;
    // HP is restored only when the cast action ends; a hit before then changes state, and this
    // cure never happens.
    CureSelf(enemy);
    EnterState(enemy, UnitState<CUnitWait>());
  }
};

class CUnitCureAlly : public CUnitFighting {
 public:
  int OverlayNumber() const override { return 20; }
  void Update(CFEnemy& enemy, int ticks) override {
    BlockTargetTurn(enemy, ticks);
    if (PerformNext(enemy) || IsActingNow(enemy)) return;
    // The ally is cured only after the cast action has played out.
    CureTarget(enemy);
    EnterState(enemy, UnitState<CUnitWait>());
  }
};

class CUnitReleaseAlly : public CUnitFighting {
 public:
  int OverlayNumber() const override { return 29; }
  void Update(CFEnemy& enemy, int ticks) override {
    BlockTargetTurn(enemy, ticks);
    if (PerformNext(enemy) || IsActingNow(enemy)) return;
    ReleaseTarget(enemy);
    EnterState(enemy, UnitState<CUnitWait>());
  }
};

class CUnitBeBlock : public CUnitFighting {
 public:
  int OverlayNumber() const override { return 18; }
  void Update(CFEnemy& enemy, int ticks) override {
    RegainMp(enemy, ticks);
    TurnTowardMoveTarget(enemy, ticks);
    SearchBlocker(enemy, true);
    if (PerformNext(enemy)) return;
    // The push is applied on every tick until the action may be interrupted; that ends the blocked
    // state and clears blockedWord.
    SideStepPush(enemy);
    if (enemy.Creature() && enemy.Creature()->CanInterruptAction()) {
      enemy.blockedWord = 0;
      EnterState(enemy, UnitState<CUnitWait>());
    }
  }
};

class CUnitBeSnatch : public CUnitState {
 public:
  int OverlayNumber() const override { return 19; }
  void Update(CFEnemy& enemy, int) override {
    // The blocker is found without calling OnBlocked, so the disarmed enemy never side-steps.
    SearchBlocker(enemy, false);
    if (IsActingNow(enemy)) return;
    // The weapon drops only once the disarm action has ended.
    DropWeapon(enemy);
    EnterState(enemy, UnitState<CUnitWait>());
  }
};

class CUnitFallDown : public CUnitState {
 public:
  int OverlayNumber() const override { return 25; }
  void Update(CFEnemy& enemy, int ticks) override {
    if (IsActingNow(enemy)) {
      // While the fall plays, the enemy keeps turning and finds blockers without calling
      // OnBlocked.
      UpdateMoveTarget(enemy);
      TurnTowardMoveTarget(enemy, ticks);
      SearchBlocker(enemy, false);
      return;
    }
    // A lying timer of 1 or more keeps the enemy down; the timer is removed before GetUp.
    if (enemy.GetTimer(CFightingMan::kTimerLying) >= 1) return;
    enemy.RemoveTimers(CFightingMan::kTimerLying);
    GetUp(enemy);
    EnterState(enemy, UnitState<CUnitStandUp>());
  }
};

class CUnitStandUp : public CUnitFighting {
 public:
  int OverlayNumber() const override { return 31; }
  int OnThreat(CFEnemy&, const FighterMessage&) override { return 0; }
  void Update(CFEnemy& enemy, int ticks) override {
    BlockTargetTurn(enemy, ticks);
    if (PerformNext(enemy) || IsActingNow(enemy)) return;
    EnterState(enemy, UnitState<CUnitWait>());
  }
};

class CUnitEscape : public CUnitFighting {
 public:
  int OverlayNumber() const override { return 24; }
  int OnAllyAlarm(CFEnemy& e, int frames) override { return AllyAlarmHandler(e, frames); }
  // Blocking is taken with 1, but the enemy makes no side step while escaping.
  int OnBlocked(CFEnemy&) override { return 1; }
  int OnThreat(CFEnemy&, const FighterMessage&) override { return 0; }
  void Update(CFEnemy& enemy, int ticks) override {
    RegainMp(enemy, ticks);
    SearchBlocker(enemy, true);
    TurnTowardMoveTarget(enemy, ticks);
    if (PerformNext(enemy)) return;
    // When the movement stops before the escape point, the enemy goes back to Wait; reaching the
    // point while still moving marks it escaped and takes it out of the fight.
    if (!IsActingNow(enemy)) {
      EnterState(enemy, UnitState<CUnitWait>());
    } else if (AtEscapePoint(enemy)) {
      enemy.statusFlags |= CFightingMan::kEscaped;
      LeaveFight(enemy);
    }
  }
};

class CUnitDie : public CUnitState {
 public:
  int OverlayNumber() const override { return 22; }
  void Update(CFEnemy& enemy, int ticks) override {
    if (IsActingNow(enemy)) {
      // While the death action plays, slow motion and, when set, the death camera advance.
      DeathSlowMotion(enemy);
      UpdateMoveTarget(enemy);
      TurnTowardMoveTarget(enemy, ticks);
      if (enemy.deathCamera) DeathCameraStep(enemy, ticks);
      return;
    }
    if (enemy.statusFlags & CFightingMan::kOutOfFight) return;  // the death has played out
    // The death camera ends before LeaveFight.
    if (enemy.deathCamera) EndDeathCamera(enemy);
    LeaveFight(enemy);
  }
};

class CUnitPalsy : public CUnitState {
 public:
  int OverlayNumber() const override { return 27; }
  int OnHeavyHit(CFEnemy& e, const FighterMessage& m) override { return HeavyHitHandler(e, m); }
  int OnRelease(CFEnemy& enemy, const FighterMessage&) override {
    EndParalysisByRelease(enemy);
    EnterState(enemy, UnitState<CUnitWait>());
    return 1;
  }
  int OnCure(CFEnemy& e, const FighterMessage& m) override { return CureHandler(e, m); }
  int OnDisarm(CFEnemy& enemy, const FighterMessage&) override {
    // A disarm always lands on a paralysed enemy, with no DisarmTest; ReceiveMessage still alarms
    // the allies afterwards.
    DisarmReaction(enemy);
    enemy.statusFlags &= ~CFightingMan::kParalysed;
    EnterState(enemy, UnitState<CUnitBeSnatch>());
    return 1;
  }
  int OnHit(CFEnemy& enemy, const FighterMessage& message) override {
    // Unlike heavy and direct hits, a normal hit clears the paralysed flag before it is taken.
    enemy.statusFlags &= ~CFightingMan::kParalysed;
    return HitHandler(enemy, message, true);
  }
  int OnDirectHit(CFEnemy& e, const FighterMessage& m) override { return DirectHitHandler(e, m); }
  void Update(CFEnemy&, int) override {}
};

// UnitState is instantiated here for each state type, so other files can call it while seeing only
// the declarations.
template CUnitState* UnitState<CUnitApproachAttackRange>();
template CUnitState* UnitState<CUnitApproachForCureAlly>();
template CUnitState* UnitState<CUnitApproachForReleaseAlly>();
template CUnitState* UnitState<CUnitBeBlock>();
template CUnitState* UnitState<CUnitBeSnatch>();
template CUnitState* UnitState<CUnitCureAlly>();
template CUnitState* UnitState<CUnitCureSelf>();
template CUnitState* UnitState<CUnitDie>();
template CUnitState* UnitState<CUnitDoingAttack>();
template CUnitState* UnitState<CUnitEscape>();
template CUnitState* UnitState<CUnitFallDown>();
template CUnitState* UnitState<CUnitNearAlly>();
template CUnitState* UnitState<CUnitPalsy>();
template CUnitState* UnitState<CUnitPrepareAttack>();
template CUnitState* UnitState<CUnitReleaseAlly>();
template CUnitState* UnitState<CUnitResumeAttack>();
template CUnitState* UnitState<CUnitStandUp>();
template CUnitState* UnitState<CUnitWait>();

}  // namespace game
