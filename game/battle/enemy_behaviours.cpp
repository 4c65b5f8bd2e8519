/*
 * Free functions that the enemy unit states call to sense and act. They reach the hero and the
 * enemy list through enemy.battle, pick actions, run the prepare, resume, wait and cooldown
 * timers, react to hits, disarming, paralysis and escape, and drive the slow-motion death camera
 * for the last enemy. Choices collect in enemy.candidates through TryCandidate. PerformNext
 * narrows them to one entry queued on enemy.actionQueue and performs the queue's front. Almost
 * every choice draws platform::rand(), so changing the order of calls changes the outcomes.
 */
#include "game/battle/enemy_behaviours.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/battle/arena_edges.h"
#include "game/battle/battle_camera.h"
#include "game/battle/battle_system.h"
#include "game/battle/battle_waves.h"
#include "game/battle/enemy_behaviour_tables.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/enemy_states.h"
#include "game/battle/fighter_message.h"
#include "game/battle/fighting_styles.h"
#include "game/battle/hero_fighter.h"
#include "game/battle/thrown_weapons.h"
#include "game/data/man_soul.h"
#include "game/effects/player_hero.h"
#include "platform/random.h"

namespace game {

namespace {

constexpr float kBehaviourPi = 3.14159265358979f;
// This is a cosine threshold: a fighter counts as in front when it is less than about 76 degrees
// off the action's facing.
constexpr float kBlockerDot = 0.24f;
// This is the distance SideStepPush moves the creature on each call during a side step.
constexpr float kSideStepSpeed = 5.0f;
// The death camera: how far ahead of the dying enemy it stands, and how it follows the
// creature (the share of the way its look point moves a tick, and the height over the
// creature's place it moves to).
constexpr float kDeathCameraAhead = 80.0f;
constexpr float kDeathFollowLag = 16.0f;
constexpr float kDeathFollowHeight = 12.0f;

float BehaviourDistance(const float* a, const float* b) {
  const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The signed angle in degrees from a direction to another in the ground plane (positive
// counter-clockwise); the cosine is clamped.
float SignedAngleDegrees(const float* from, const float* to) {
  // Only x and y are used, so height differences never affect the angle. Near-zero vectors give 0
  // instead of dividing by zero.
  const float lengths = std::hypot(from[0], from[1]) * std::hypot(to[0], to[1]);
  if (lengths < 1e-6f) return 0.0f;
  // Rounding can push the ratio just past ±1, where acos would return NaN.
  const float cosine = std::clamp((from[0] * to[0] + from[1] * to[1]) / lengths, -1.0f, 1.0f);
  const float degrees = std::acos(cosine) * 180.0f / kBehaviourPi;
  // The z of the cross product sets the sign. For example, from (1,0) to (0,1) gives +90.
  return from[0] * to[1] - from[1] * to[0] < 0.0f ? -degrees : degrees;
}

void UnitVectorTo(const float* from, const float* to, float* out) {
  out[0] = to[0] - from[0];
  out[1] = to[1] - from[1];
  out[2] = to[2] - from[2];
  const float length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
  // Coincident points give a zero vector, which SignedAngleDegrees then reads as angle 0.
  if (length < 1e-6f) {
    out[0] = out[1] = out[2] = 0.0f;
    return;
  }
  for (int i = 0; i < 3; ++i) out[i] /= length;
}

// The angle from the fighter's facing to a point.
float AngleToPoint(const CFightingMan& fighter, const float* point) {
  float toward[3];
  UnitVectorTo(fighter.position.data(), point, toward);
  return SignedAngleDegrees(fighter.facing.data(), toward);
}

// A fighter without a soul reads 0 for every attribute, so IsDead reports it as dead.
int Attribute(const CFightingMan& fighter, int id) { return fighter.soul ? fighter.soul->GetAttribute(id) : 0; }

// One of the owned actions of the list at random (rand() % the count owned); 0 when none.
int RandomOwnedAction(CFEnemy& enemy, std::initializer_list<int> ids) {
  std::vector<int> owned;
  for (int id : ids)
    if (enemy.HasAction(id)) owned.push_back(id);
  if (owned.empty()) return 0;
  // Only owned ids take part: with three owned, rand() % 3 picks the index. ParalyseReaction
  // relies on the 0 returned when none is owned.
  const int id = owned[static_cast<std::size_t>(platform::rand() % static_cast<int>(owned.size()))];
  enemy.PerformAction(id);
  return id;
}

void PerformIfOwned(CFEnemy& enemy, int id) {
  if (enemy.HasAction(id)) enemy.PerformAction(id);
}

// The hero and every enemy in the fight other than this one.
std::vector<CFightingMan*> Others(const CFEnemy& enemy) {
  std::vector<CFightingMan*> others;
  CBattleSys* battle = enemy.battle;
  if (!battle) return others;
  // The hero and any out-of-fight fighters are left out. The enemy excludes itself by address.
  if (battle->Hero() && !IsOutOfFight(*battle->Hero())) others.push_back(battle->Hero());
  for (int i = 0; i < battle->enemyCount; ++i) {
    CFEnemy* other = battle->Enemy(i);
    if (other && other != &enemy && !IsOutOfFight(*other)) others.push_back(other);
  }
  return others;
}

std::vector<CFEnemy*> OtherEnemies(const CFEnemy& enemy) {
  std::vector<CFEnemy*> allies;
  if (!enemy.battle) return allies;
  for (int i = 0; i < enemy.battle->enemyCount; ++i)
    if (CFEnemy* other = enemy.battle->Enemy(i); other && other != &enemy) allies.push_back(other);
  return allies;
}

CFightingMan* Hero(const CFEnemy& enemy) { return enemy.battle ? enemy.battle->Hero() : nullptr; }

// The facing turned by the current action's direction code.
void ActionFacing(const CFightingMan& fighter, float* out) { fighter.DirectionOfAction(out); }

bool FacingCheck(const CFEnemy& enemy, const float* point) {
  return std::fabs(AngleToPoint(enemy, point)) < FacingLimit(enemy.fightClass);
}

// Pushes the current action past its hold: flags cleared, and an action with a jump frame goes
// there.
void PushPastHold(CFEnemy& enemy) {
  CGrenholt* creature = enemy.Creature();
  if (!creature) return;
  creature->ClearActionFlags(1);
  const BattleAction& action = creature->CurrentAction();
  // Only actions marked with flag 1 jump straight to their travelEnd frame. Other actions just
  // lose flag 1.
  if (action.actionFlag == 1) creature->SetFrame(action.travelEnd);
}

}  // namespace

bool IsDead(const CFightingMan& fighter) { return Attribute(fighter, 6) < 1; }
bool IsLowHp(const CFightingMan& fighter) { return Attribute(fighter, 6) * 100 < Attribute(fighter, 5) * 20; }
bool IsOutOfFight(const CFightingMan& fighter) { return (fighter.statusFlags & CFightingMan::kOutOfFight) != 0; }
bool TargetAlive(const CFEnemy& enemy) { return enemy.target && Attribute(*enemy.target, 6) > 0; }
bool TimerRuns(const CFightingMan& fighter, int key) { return fighter.GetTimer(key) > 0; }
bool IsActingNow(const CFightingMan& fighter) { return fighter.IsActing() != 0; }

void RegainMp(CFEnemy& enemy, int ticks) {
  if (enemy.soul) enemy.soul->AddAttributeBonus(8, ticks);
}

void SearchBlocker(CFEnemy& enemy, bool notify) {
  // The blocker is cleared first so that a search finding nothing leaves no stale blocker behind.
  enemy.blocker = nullptr;
  float facing[3] = {};
  ActionFacing(enemy, facing);
  for (CFightingMan* other : Others(enemy)) {
    const float distance = BehaviourDistance(enemy.position.data(), other->position.data());
    // Only fighters whose bodies overlap count, meaning their centres are closer than the sum of
    // the two radii.
    if (distance >= other->radius + enemy.radius) continue;
    float toward[3];
    UnitVectorTo(enemy.position.data(), other->position.data(), toward);
    // The test uses the facing of the current action rather than the body's facing.
    if (facing[0] * toward[0] + facing[1] * toward[1] + facing[2] * toward[2] <= kBlockerDot) continue;
    enemy.blocker = other;
    // The first match wins, and Others lists the hero before the enemies.
    break;
  }
  if (!enemy.blocker) return;
  // OnBlocked fires only on request and only for a blocker that is not the target. Any blocker,
  // even the target, still pushes the action past its hold.
  if (notify && enemy.blocker != enemy.target && enemy.state) enemy.state->OnBlocked(enemy);
  PushPastHold(enemy);
}

void UpdateMoveTarget(CFEnemy& enemy) {
  if (!TargetAlive(enemy)) return;
  std::copy(enemy.target->position.data(), enemy.target->position.data() + 3, enemy.moveTarget.data());
}

void TurnTowardMoveTarget(CFEnemy& enemy, int ticks) {
  bool moved = false;
  for (int i = 0; i < 3; ++i) moved = moved || std::fabs(enemy.moveTarget[i] - enemy.moveDirection[i]) > 0.001f;
  if (moved) UnitVectorTo(enemy.position.data(), enemy.moveTarget.data(), enemy.moveDirection.data());
  const float angle = SignedAngleDegrees(enemy.facing.data(), enemy.moveDirection.data());
  float step = 3.0f;
  // The step grows by 3 degrees per tick until it covers the angle. For example, an angle of 10
  // over 5 ticks grows the step 3, 6, 9, 12 and stops at 12.
  for (int round = 0; std::fabs(angle) > step && round < ticks; ++round) step += 3.0f;
  // Angles under 10 degrees cause no turn at all.
  if (std::fabs(angle) < 10.0f || !enemy.Creature()) return;
  const float divisor = static_cast<float>(std::max(enemy.Creature()->FrameDivisor(), 1));
  // The turn is divided by the frame divisor, so fighters in slow motion turn proportionally less
  // per call.
  QxNodeRotate(enemy.Creature()->BaseNode(), 2, (angle >= step ? step : -step) / divisor, 1);
}

namespace {

// True when another fighter stands in the enemy's way: within the angle its body covers and
// no more than 8 units beyond touching.
bool PathBlocked(const CFEnemy& enemy) {
  for (const CFightingMan* other : Others(enemy)) {
    const float angle = std::fabs(AngleToPoint(enemy, other->position.data()));
    const float distance = BehaviourDistance(enemy.position.data(), other->position.data());
    // Reach is half the two radii combined. Taking m as at least reach keeps the asin argument at
    // 1 or below.
    const float reach = (other->radius + enemy.radius) * 0.5f;
    const float m = std::max(reach, distance);
    const float covered = std::asin(std::clamp(reach / m, -1.0f, 1.0f)) * 180.0f / kBehaviourPi;
    // The covered angle is half the angle the other body subtends, and the root is the tangent
    // length. With radii 20 and 20 at distance 25, the tangent is 15, so the path is not blocked.
    // At distance 21 the tangent is 6.4, so the path is blocked within 72 degrees.
    if (angle <= covered && 8.0f >= std::sqrt(m * m - reach * reach)) return true;
  }
  return false;
}

}  // namespace

bool TryCandidate(CFEnemy& enemy, int id) {
  if (!enemy.HasAction(id)) return false;
  // A blocked path rejects every candidate, whatever direction the action would take.
  if (PathBlocked(enemy)) return false;
  enemy.candidates.push_back(id);
  return true;
}

int PerformNext(CFEnemy& enemy) {
  if (!enemy.Creature() || !enemy.Creature()->CanInterruptAction()) return 0;
  std::vector<int>& candidates = enemy.candidates;
  // Each round keeps either the back part, with chance 6 in 10, or the front (n+1)/2. For [a,b,c],
  // the results come out as c 60%, b 24% and a 16%.
  while (candidates.size() >= 2) {
    const std::size_t keep = (candidates.size() + 1) / 2;
    if (platform::rand() % 10 < 6) candidates.erase(candidates.begin(), candidates.begin() + static_cast<long>(keep));
    else candidates.resize(keep);
  }
  // The survivor goes to the back of the queue, so actions already queued run before it.
  if (!candidates.empty()) enemy.actionQueue.push_back(candidates.front());
  candidates.clear();
  // With nothing queued, 11 is queued for the next call and nothing is performed now. If the
  // creature cannot interrupt its action, the candidates are left untouched for a later call.
  if (enemy.actionQueue.empty()) {
    enemy.actionQueue.push_back(11);
    return 0;
  }
  const int id = enemy.actionQueue.front();
  enemy.actionQueue.erase(enemy.actionQueue.begin());
  enemy.PerformAction(id);
  return 1;
}

void AddMovementCandidates(CFEnemy& enemy, int distanceClass, int kindBits) {
  for (int id : MovementCandidates(distanceClass, kindBits)) TryCandidate(enemy, id);
}

bool SideStepChoice(CFEnemy& enemy) {
  // Both side steps are tried, so both may become candidates. If neither fits, the queue is
  // replaced by 11 alone.
  const bool right = TryCandidate(enemy, 116);
  const bool left = TryCandidate(enemy, 115);
  if (right || left) return true;
  enemy.actionQueue.clear();
  enemy.actionQueue.push_back(11);
  return false;
}

bool FaceToFaceSideStep(CFEnemy& enemy) {
  if (!enemy.target) return false;
  const float a = SignedAngleDegrees(enemy.facing.data(), enemy.target->facing.data());
  // Side steps are offered only when the two fighters face more than 90 degrees apart. The sign of
  // the angle picks 116 or 115.
  if (std::fabs(a) <= 90.0f) return false;
  if (a > 0.1f) return TryCandidate(enemy, 116);
  if (a < -0.1f) return TryCandidate(enemy, 115);
  return true;
}

int TargetDistanceClassOf(CFEnemy& enemy) {
  // Having no target counts as far.
  if (!enemy.target) return 3;
  const CFightingMan* hero = Hero(enemy);
  // The limits always use the hero's radius, whatever the target is, and 0 when there is no hero.
  const float heroRadius = hero ? hero->radius : 0.0f;
  return TargetDistanceClass(BehaviourDistance(enemy.position.data(), enemy.target->position.data()), enemy.radius, heroRadius,
                             enemy.fightClass);
}

int AllyDistanceClassOf(CFEnemy& enemy) {
  if (!enemy.target) return 3;
  return AllyDistanceClass(BehaviourDistance(enemy.position.data(), enemy.target->position.data()), enemy.radius);
}

bool ApproachChoice(CFEnemy& enemy) {
  enemy.target = Hero(enemy);
  // The approach needs rand() % 100 + aggression to reach 100. Aggression 30 passes 30 times in
  // 100, and aggression 100 always passes. Otherwise the enemy waits 5 or 10 ticks.
  if (platform::rand() % 100 + enemy.aggression < 100) {
    enemy.SetTimer(CFightingMan::kTimerWait, (platform::rand() % 2) * 5 + 5, 1);
    return false;
  }
  if (!TargetAlive(enemy)) return false;
  PickMovementKind(enemy);
  return true;
}

namespace {

// A random one of the enabled style flags in [first, last] becomes the behaviour code.
int PickEnabledCode(CFEnemy& enemy, int first, int last) {
  std::vector<int> enabled;
  for (int code = first; code <= last; ++code)
    if (enemy.styleFlags.Contains(code)) enabled.push_back(code);
  if (enabled.empty()) return 0;
  // Style codes 1-3 are movement kinds and 4-8 are attack kinds. When none is enabled,
  // behaviourCode keeps its old value and 0 is returned.
  enemy.behaviourCode = enabled[static_cast<std::size_t>(platform::rand() % static_cast<int>(enabled.size()))];
  return enemy.behaviourCode;
}

CFEnemy* Nearest(const CFEnemy& enemy, const std::vector<CFEnemy*>& candidates) {
  CFEnemy* nearest = nullptr;
  float best = 0.0f;
  for (CFEnemy* candidate : candidates) {
    const float distance = BehaviourDistance(enemy.position.data(), candidate->position.data());
    // Ties keep the earlier candidate. An empty list gives nullptr.
    if (!nearest || distance < best) {
      nearest = candidate;
      best = distance;
    }
  }
  return nearest;
}

// True when another enemy is already in the state with that target.
bool AlreadyApproached(const CFEnemy& enemy, const CFEnemy& ally, CUnitState* state) {
  for (const CFEnemy* other : OtherEnemies(enemy))
    if (other->state == state && other->target == &ally) return true;
  return false;
}

}  // namespace

int PickMovementKind(CFEnemy& enemy) { return PickEnabledCode(enemy, 1, 3); }
int PickAttackKind(CFEnemy& enemy) { return PickEnabledCode(enemy, 4, 8); }

bool IdleChoice(CFEnemy& enemy) {
  // This proceeds only at low HP, while the idle timer runs, or in escape mode.
  if (!IsLowHp(enemy) && !TimerRuns(enemy, CFightingMan::kTimerIdle) && !enemy.styleFlags.Contains(kStyleEscapeMode)) return false;
  std::vector<int> codes;
  if (enemy.styleFlags.Contains(9)) {
    const int ownHp = Attribute(enemy, 6);
    std::vector<CFEnemy*> stronger;
    for (CFEnemy* ally : OtherEnemies(enemy))
      if (!IsOutOfFight(*ally) && Attribute(*ally, 6) > ownHp) stronger.push_back(ally);
    if (CFEnemy* nearest = Nearest(enemy, stronger)) {
      // The target is set here even when a later draw picks code 10 or 11.
      enemy.target = nearest;
      codes.push_back(9);
    }
  }
  // Code 10 needs the cure cooldown to have run out and the enemy's own HP to be low.
  if (enemy.styleFlags.Contains(10) && !TimerRuns(enemy, CFightingMan::kTimerCureCooldown) && IsLowHp(enemy)) codes.push_back(10);
  if (enemy.styleFlags.Contains(11)) codes.push_back(11);
  if (codes.empty()) return false;
  enemy.behaviourCode = codes[static_cast<std::size_t>(platform::rand() % static_cast<int>(codes.size()))];
  return true;
}

bool FindWeakAlly(CFEnemy& enemy) {
  if (!enemy.battle || enemy.battle->CountEnemies(1) < 2 || !enemy.styleFlags.Contains(12) ||
      TimerRuns(enemy, CFightingMan::kTimerCureCooldown))
    return false;
  std::vector<CFEnemy*> weak;
  for (CFEnemy* ally : OtherEnemies(enemy))
    if (!IsOutOfFight(*ally) && ally->IsWeak() && !AlreadyApproached(enemy, *ally, UnitState<CUnitApproachForCureAlly>()))
      weak.push_back(ally);
  CFEnemy* nearest = Nearest(enemy, weak);
  if (!nearest) return false;
  enemy.target = nearest;
  return true;
}

bool FindParalysedAlly(CFEnemy& enemy) {
  if (!enemy.styleFlags.Contains(13) || TimerRuns(enemy, CFightingMan::kTimerReleaseCooldown)) return false;
  std::vector<CFEnemy*> paralysed;
  for (CFEnemy* ally : OtherEnemies(enemy))
    if (ally->IsParalysed() && !AlreadyApproached(enemy, *ally, UnitState<CUnitApproachForReleaseAlly>()))
      paralysed.push_back(ally);
  CFEnemy* nearest = Nearest(enemy, paralysed);
  if (!nearest) return false;
  enemy.target = nearest;
  return true;
}

bool AttackMayStart(CFEnemy& enemy) {
  // MpCost(1) is 0, because kind 1 falls to the default, so the MP check passes for any
  // non-negative MP.
  if (Attribute(enemy, 8) < MpCost(1) || !TargetAlive(enemy) || TargetDistanceClassOf(enemy) != 2 ||
      !FacingCheck(enemy, enemy.target->position.data()))
    return false;
  // Throwers may attack past allies. Other classes hold back while an ally inside their facing
  // limit stands nearer than the target.
  if (enemy.fightClass != kThrower) {
    const float targetDistance = BehaviourDistance(enemy.position.data(), enemy.target->position.data());
    for (const CFEnemy* ally : OtherEnemies(enemy))
      if (FacingCheck(enemy, ally->position.data()) && BehaviourDistance(enemy.position.data(), ally->position.data()) < targetDistance)
        return false;
  }
  return true;
}

void StartPreparing(CFEnemy& enemy) {
  PickAttackKind(enemy);
  // An armed enemy with behaviour 8 prepares for 10-15 ticks plus 15-25, so 25-40 ticks in all.
  int ticks = PrepareTicks(enemy.fightClass);
  if (enemy.behaviourCode == 8) {
    if (enemy.Creature()) enemy.Creature()->StartEffect("power", 0, 0, 0, 0);
    ticks += PowerPrepareTicks();
  }
  enemy.SetTimer(CFightingMan::kTimerPrepare, ticks, 1);
}

void StopPreparing(CFEnemy& enemy) {
  enemy.RemoveTimers(CFightingMan::kTimerPrepare);
  if (enemy.Creature()) enemy.Creature()->SetEffectMode(0);
}

namespace {

void SpendMp(CFEnemy& enemy, int costKind) {
  // Three quarters of the cost is taken: kinds 2, 4 and 5 take 30 MP, kind 3 takes 45, and kind 1
  // takes none.
  if (enemy.soul) enemy.soul->AddAttributeBonus(8, MpCost(costKind) * -3 / 4);
}

}  // namespace

void StartAttack(CFEnemy& enemy) {
  enemy.actionQueue.clear();
  for (int id : ClassAttackCandidates(enemy.fightClass)) TryCandidate(enemy, id);
  // The attacking flag stays set through resuming until StopResuming clears it.
  enemy.statusFlags |= CFightingMan::kAttacking;
  SpendMp(enemy, 1);
}

namespace {

void ThrowAtTarget(CFEnemy& enemy) {
  if (!enemy.Creature() || !enemy.target || !enemy.target->Creature() || !enemy.battle) return;
  float hitPoints[CGrenholt::kHitPointFloats] = {};
  enemy.target->Creature()->GetHitPoints(hitPoints, 0xFFFF);
  // One of hit-point entries 2-5 is chosen at random as the aim, reading floats 6-17 of the array.
  const float* aim = hitPoints + 3 * (2 + platform::rand() % 4);
  QxNodeHandle hand = 0;
  float source[3] = {};
  if (enemy.Creature()->GetWeaponPartNodes(&hand, 1) > 0) QxNodeGetWorldFrame(hand, source, nullptr, nullptr);
  else std::copy(enemy.position.data(), enemy.position.data() + 3, source);
  const int divisor = enemy.Creature()->FrameDivisor();
  // Only at normal speed is the thrower's base node turned to face the target, in the ground
  // plane, before it throws.
  if (divisor == 1) {
    float toward[3];
    UnitVectorTo(enemy.position.data(), enemy.target->position.data(), toward);
    toward[2] = 0.0f;
    static constexpr float kThrowerUp[3] = {0.0f, 0.0f, 1.0f};
    QxNodeMatrixFromPlacement(enemy.Creature()->BaseNode(), enemy.position.data(), toward, kThrowerUp);
  }
  float direction[3];
  UnitVectorTo(source, aim, direction);
  auto shot = std::make_unique<CXShot>("_E311W.MCB");
  shot->Load(enemy.battle);
  static constexpr float kShotUp[3] = {0.0f, 0.0f, 1.0f};
  shot->SetPlacement(source, direction, kShotUp);
  // The speed is 15, 20 or 25, and the acceleration is 1.5, 1.25, 1.0 or 0.75.
  const float speed = static_cast<float>((5 - platform::rand() % 3) * 5);
  const float acceleration = static_cast<float>(6 - platform::rand() % 4) * 0.25f;
  shot->SetSpeed(speed, acceleration);
  shot->damage = Attribute(enemy, 9);
  // The shot takes the thrower's divisor, so it slows together with the battle.
  shot->SetFrameDivisor(divisor);
  enemy.battle->AddShot(std::move(shot));
}

}  // namespace

int DeliverAttack(CFEnemy& enemy) {
  // A thrower's attack skips the range and facing checks and always returns 0.
  if (enemy.fightClass == kThrower) {
    ThrowAtTarget(enemy);
    return 0;
  }
  if (!TargetAlive(enemy) || TargetDistanceClassOf(enemy) != 2 || !FacingCheck(enemy, enemy.target->position.data()))
    return 0;
  FighterMessage message;
  enemy.MakeMessage(1, message);
  // The result is whatever the target's ReceiveMessage returns.
  return enemy.target->ReceiveMessage(message);
}

void StartResuming(CFEnemy& enemy) {
  int ticks = 0;
  // Behaviour 7 offers both side steps as candidates, and PerformNext chooses between them later.
  if (enemy.behaviourCode == 7) {
    TryCandidate(enemy, 115);
    TryCandidate(enemy, 116);
  }
  ticks = ResumeTicks(enemy.behaviourCode);
  enemy.SetTimer(CFightingMan::kTimerResume, ticks, 1);
  enemy.statusFlags |= CFightingMan::kAttacking;
}

void StopResuming(CFEnemy& enemy) {
  enemy.RemoveTimers(CFightingMan::kTimerResume);
  if (enemy.Creature()) enemy.Creature()->SetEffectMode(0);
  enemy.statusFlags &= ~CFightingMan::kAttacking;
  // The next wait lasts 0 or 5 ticks.
  enemy.SetTimer(CFightingMan::kTimerWait, (platform::rand() % 2) * 5, 1);
}

void TargetLostReaction(CFEnemy& enemy) {
  if (!TargetAlive(enemy)) {
    const CFightingMan* hero = Hero(enemy);
    bool stays = false;
    if (hero) {
      float fromHero[3];
      UnitVectorTo(hero->position.data(), enemy.position.data(), fromHero);
      // The enemy holds its place while it stands in the front half of the hero's view, or while
      // its target is more than 100 away.
      stays = std::fabs(SignedAngleDegrees(hero->facing.data(), fromHero)) < 90.0f;
    }
    if (!stays && enemy.target) stays = BehaviourDistance(enemy.position.data(), enemy.target->position.data()) > 100.0f;
    if (stays) return;
    enemy.PerformAction(110);
  }
  // The fade handling runs whether or not the target is alive.
  CGrenholt* creature = enemy.Creature();
  if (!creature) return;
  // Fade 2 ends fully opaque (transparency 0), fade 1 ends fully transparent, and fade 3 only
  // stops fading.
  switch (creature->FadeMode()) {
    case 3:
      creature->SetFadeMode(0, 0.0f);
      break;
    case 2:
      creature->SetFadeMode(0, 0.0f);
      creature->SetTransparency(0.0f);
      break;
    case 1:
      creature->SetFadeMode(0, 0.0f);
      creature->SetTransparency(1.0f);
      break;
    default:
      break;
  }
}

void AllTargetLostReactions(CFEnemy& enemy) {
  TargetLostReaction(enemy);
  // Each other enemy still in the fight reacts as well.
  for (CFEnemy* other : OtherEnemies(enemy))
    if (!IsOutOfFight(*other)) TargetLostReaction(*other);
}

namespace {

// HP changes by defence / 10 - strength; a rise is capped by the maximum.
void ApplyHitDamage(CFEnemy& enemy, int defenceIndex, int strength) {
  // Side or index 0-5 reads defence attributes 10-15.
  const int defence = Attribute(enemy, defenceIndex + 10);
  // A defence of 50 against strength 12 gives 5 - 12, so HP drops by 7.
  enemy.ChangeHP(HitDamage(defence, strength), nullptr);
}

}  // namespace

void TakeHit(CFEnemy& enemy, const FighterMessage& message) {
  const int side = message.Get(2);
  ApplyHitDamage(enemy, side, message.Get(1));
  enemy.hitSide = side;
  const CFightingMan* hero = Hero(enemy);
  float fromHero[3] = {};
  if (hero) UnitVectorTo(hero->position.data(), enemy.position.data(), fromHero);
  // Without a hero the vector is zero, the angle is 0, and the hit counts as class 2.
  const int direction = HitDirectionClass(SignedAngleDegrees(enemy.facing.data(), fromHero));
  // A class 2 hit draws 515 or 516. Every other class plays 511 plus the hit side.
  if (direction == 2) enemy.PerformAction(platform::rand() % 2 == 0 ? 516 : 515);
  else enemy.PerformAction(511 + enemy.hitSide);
  // Class 1 hits keep action flag 1, and every other class clears it.
  if (direction != 1 && enemy.Creature()) enemy.Creature()->ClearActionFlags(1);
}

bool TakeHeavyHit(CFEnemy& enemy, const FighterMessage& message) {
  const int index = message.Get(4);
  // The hero's senders give rand() % 6; any other index names no kind of heavy hit.
  if (index < 0 || index > 5) return false;
  // One hit in five takes no damage and plays a random owned reaction from the four ids instead.
  if (platform::rand() % 5 == 0) {
    RandomOwnedAction(enemy, {121, 123, 122, 124});
    return false;
  }
  ApplyHitDamage(enemy, index, message.Get(1));
  const HeavyHitEffect effect = HeavyHitFor(index);
  enemy.PerformAction(effect.action);
  enemy.hitSide = effect.hitSide;
  return true;
}

void TakeDirectHit(CFEnemy& enemy, const FighterMessage& message) {
  const int side = message.Get(2);
  ApplyHitDamage(enemy, side, message.Get(1));
  enemy.hitSide = side;
  enemy.PerformAction(511 + enemy.hitSide);
}

void SetLyingTimer(CFEnemy& enemy) {
  const int ticks = LyingTicks(Attribute(enemy, 6), Attribute(enemy, 5));
  // A length of 0 removes the lying timer instead of setting one.
  if (ticks == 0) enemy.RemoveTimers(CFightingMan::kTimerLying);
  else enemy.SetTimer(CFightingMan::kTimerLying, ticks, 1);
}

void GetUp(CFEnemy& enemy) {
  enemy.actionQueue.clear();
  // The get-up action depends on the side that was hit, and the side is then reset to 0.
  enemy.actionQueue.push_back(521 + enemy.hitSide);
  enemy.hitSide = 0;
}

void SideStepPush(CFEnemy& enemy) {
  CGrenholt* creature = enemy.Creature();
  if (!creature) return;
  // The push applies only during side steps 115 and 116.
  const int current = creature->CurrentAction().id;
  if (current != 115 && current != 116) return;
  // The creature has no sideways speed of its own: the step moves it sideways each tick.
  creature->MoveBy(current == 115 ? kSideStepSpeed : -kSideStepSpeed, 0.0f, 0.0f, 1);
}

void DropWeapon(CFEnemy& enemy) {
  // Switching to bare-handed changes the distance limits, facing limit and attack list from here
  // on.
  enemy.fightClass = kBareHanded;
  if (enemy.Creature()) enemy.Creature()->DetachWeapon();
}

namespace {

// The battle script's limit for this enemy's id; -1 when none is set.
int EnemyLimit(const CFEnemy& enemy, int attribute) {
  if (!enemy.battle || !enemy.soul) return -1;
  return enemy.battle->LookupLimit(enemy.ModelNumber(), attribute);
}

void StartCreatureEffect(CFightingMan* fighter, const char* name) {
  if (fighter && fighter->Creature()) fighter->Creature()->StartEffect(name, 0, 0, 0, 0);
}

}  // namespace

bool DisarmTest(CFEnemy& enemy, const FighterMessage& message) {
  // Only armed enemies can be disarmed. A script limit of 0 forbids it, and -1 (no limit set)
  // allows it.
  if (enemy.fightClass != kArmed || EnemyLimit(enemy, 0x20002) == 0) return false;
  const int level = Attribute(enemy, 1);
  // At level 10 against strength 20, rand() % 31 must exceed 10, which happens for 20 of 31
  // values.
  return level < platform::rand() % std::max(level + message.Get(1) + 1, 1);
}

void DisarmReaction(CFEnemy& enemy) {
  RandomOwnedAction(enemy, {181, 183, 185});
  enemy.statusFlags |= CFightingMan::kDisarmed;
  enemy.styleFlags.Add(kStyleWeaponLost);
}

void DisarmResisted(CFEnemy& enemy) { PerformIfOwned(enemy, 187); }

bool ParalyseTest(CFEnemy& enemy, const FighterMessage& message) {
  if (EnemyLimit(enemy, 0x20001) == 0) return false;
  const int level = Attribute(enemy, 1);
  // At level 10 against strength 20, rand() % 30 + 1 lies in 1-30 and must exceed 10, which
  // happens for 20 of 30 values.
  return level < platform::rand() % std::max(message.Get(1) + level, 1) + 1;
}

void ParalyseReaction(CFEnemy& enemy) {
  if (!RandomOwnedAction(enemy, {171, 173, 175})) return;
  enemy.statusFlags |= CFightingMan::kParalysed;
  StartCreatureEffect(&enemy, "stop");
}

void ParalyseResisted(CFEnemy& enemy) { PerformIfOwned(enemy, 177); }

// The draw passes for 31 values in 100.
bool ScareTest(CFEnemy& enemy) { return EnemyLimit(enemy, 0x20001) != 0 && platform::rand() % 100 <= 30; }

void RetreatChoice(CFEnemy& enemy) {
  // For 69 draws in 100 the enemy performs 110. The rest switch to escape mode and pick a point to
  // escape to.
  if (platform::rand() % 100 > 30) {
    enemy.PerformAction(110);
    return;
  }
  enemy.styleFlags.Add(kStyleEscapeMode);
  ChooseEscapePoint(enemy);
}

// Aggression rises by 10-19 per call and is capped at 100.
void RaiseAggression(CFEnemy& enemy) { enemy.aggression = std::min(enemy.aggression + platform::rand() % 10 + 10, 100); }

void ChooseEscapePoint(CFEnemy& enemy) {
  if (!enemy.battle) return;
  // The nearest point wins, skipping points within the enemy's own radius and points nearer the
  // target than the enemy. When no point qualifies, moveTarget stays as it was.
  float best = 100000000.0f;
  for (const auto& point : EscapePoints(*enemy.battle)) {
    const float own = BehaviourDistance(enemy.position.data(), point.data());
    if (own < enemy.radius) continue;
    if (enemy.target && BehaviourDistance(enemy.target->position.data(), point.data()) < own) continue;
    if (own < best) {
      best = own;
      std::copy(point.begin(), point.end(), enemy.moveTarget.data());
    }
  }
}

bool AtEscapePoint(const CFEnemy& enemy) {
  return enemy.styleFlags.Contains(kStyleEscapeMode) && BehaviourDistance(enemy.position.data(), enemy.moveTarget.data()) < enemy.radius;
}

void EscapeCheck(CFEnemy& enemy) {
  // Movement candidates are still added after escaping.
  if (AtEscapePoint(enemy)) {
    enemy.statusFlags |= CFightingMan::kEscaped;
    LeaveFight(enemy);
  }
  AddMovementCandidates(enemy, 3, 1 | 2 | 4);
}

void LeaveFight(CFEnemy& enemy) {
  // The death camera is ended first, so the slow motion is lifted before the enemy fades.
  if (enemy.deathCamera) EndDeathCamera(enemy);
  // A fade already under way is not restarted.
  if (enemy.Creature() && enemy.Creature()->FadeMode() != CGrenholt::kFadeOut)
    enemy.Creature()->SetFadeMode(CGrenholt::kFadeOut, 0.02f);
  enemy.statusFlags |= CFightingMan::kOutOfFight;
}

void CureTarget(CFEnemy& enemy) {
  if (!enemy.target) return;
  FighterMessage message;
  enemy.MakeMessage(2, message);
  enemy.target->ReceiveMessage(message);
  StartCreatureEffect(enemy.target, "addHP");
  // The cure cooldown is 50-90 ticks in steps of 10.
  enemy.SetTimer(CFightingMan::kTimerCureCooldown, 90 - (platform::rand() % 5) * 10, 1);
}

void CureSelf(CFEnemy& enemy) {
  enemy.target = &enemy;
  CureTarget(enemy);
}

void StartCureCast(CFEnemy& enemy) {
  // Action 156 is preferred and 157 is the fallback. The MP effect starts even when neither is
  // owned.
  if (enemy.HasAction(156)) enemy.PerformAction(156);
  else PerformIfOwned(enemy, 157);
  StartCreatureEffect(&enemy, "useMP");
}

void StartReleaseCast(CFEnemy& enemy) { PerformIfOwned(enemy, 158); }

void ReleaseTarget(CFEnemy& enemy) {
  if (!enemy.target) return;
  FighterMessage message;
  enemy.MakeMessage(6, message);
  enemy.target->ReceiveMessage(message);
  // The release cooldown is 30-59 ticks.
  enemy.SetTimer(CFightingMan::kTimerReleaseCooldown, platform::rand() % 30 + 30, 1);
}

void EndParalysisByRelease(CFEnemy& enemy) {
  StartCreatureEffect(&enemy, "-x-");
  enemy.statusFlags &= ~CFightingMan::kParalysed;
}

void AlarmAllies(CFEnemy& enemy) {
  const CFightingMan* hero = Hero(enemy);
  // Each ally gets the hero's frames left, or 0 without a hero.
  const int frames = hero ? hero->FramesLeft() : 0;
  for (CFEnemy* ally : OtherEnemies(enemy))
    if (!IsOutOfFight(*ally) && ally->state) ally->state->OnAllyAlarm(*ally, frames);
}

bool OtherEnemyInFight(const CFEnemy& enemy) {
  for (const CFEnemy* other : OtherEnemies(enemy))
    if (!IsOutOfFight(*other)) return true;
  return false;
}

void DeathSlowMotion(CFEnemy& enemy) {
  CGrenholt* creature = enemy.Creature();
  // This acts only while the enemy is already slowed.
  if (!creature || creature->FrameDivisor() <= 1) return;
  const BattleAction& action = creature->CurrentAction();
  const int start = action.startFrame;
  const int span = action.endFrame - start;
  const int current = creature->GetFrame();
  int divisor = 0;
  // For a death lasting frames 0-90, frames 1-29 give 16, frames 30-59 give 4, and frames 60 on
  // give 1. Frame 0 changes nothing.
  if (current >= start + 2 * span / 3) divisor = 1;
  else if (current >= start + span / 3) divisor = 4;
  else if (current >= start + 1) divisor = 16;
  // Set once as the death reaches each third, not on every step the divisor differs: the second
  // hero's special, still playing, sets its own near its key frames, and each setting restarts
  // the frames' count, so two setters taking turns would hold every fighter on its frame.
  if (divisor && divisor != enemy.deathSlowMotion) {
    enemy.deathSlowMotion = divisor;
    SetBattleSlowMotion(enemy, divisor);
  }
}

void SetBattleSlowMotion(CFEnemy& enemy, int divisor) {
  if (enemy.Creature()) enemy.Creature()->SetFrameDivisor(divisor);
  if (!enemy.battle) return;
  enemy.battle->SetHeroFrameDivisor(divisor);
  enemy.battle->SetShotFrameDivisor(divisor);
}

void LastEnemyDeathSequence(CFEnemy& enemy) {
  // All fighters and shots start at a divisor of 32, and DeathSlowMotion lowers it as the death
  // plays.
  SetBattleSlowMotion(enemy, 32);
  if (enemy.Creature()) enemy.Creature()->ClearActionFlags(1);
  float eye[3] = {};
  float backward[3] = {};
  enemy.PointAhead(eye, backward, kDeathCameraAhead);
  // The camera looks at the enemy's ground position, raised to the eye's height.
  const float middle[3] = {enemy.position[0], enemy.position[1], eye[2]};
  // The enemy faces its killer, who stands nearer than 80: the camera's see-through rule lets
  // the enemy show through him.
  CBattleCamera* camera = CBattleCamera::Instance();
  camera->LookAt(eye, middle);
  camera->Follow(enemy.ModelNode(), kDeathFollowLag, kDeathFollowHeight);
  enemy.deathCamera = 1;
  if (enemy.battle && enemy.battle->music) {
    enemy.battle->music->Stop();
    enemy.battle->music->Load("enemydie");
    enemy.battle->music->Play(0);
  }
}

void DeathCameraStep(CFEnemy&, int ticks) { CBattleCamera::Instance()->DeathStep(ticks); }

void EndDeathCamera(CFEnemy& enemy) {
  CBattleCamera::Instance()->ResetFollow();
  // The whole battle returns to normal speed.
  SetBattleSlowMotion(enemy, 1);
  enemy.deathCamera = 0;
}

std::vector<std::array<float, 3>> EscapePoints(const CBattleSys& battle) {
  std::vector<std::array<float, 3>> points;
  const QxNodeHandle floor = battle.GroundNode();
  // Without edges or a ground node there are no escape points.
  if (!battle.arenaEdges || !floor) return points;
  int count = 0;
  int stride = kQxVertexFloats;
  const float* vertices = QxMeshGetVertices(floor, &count, nullptr, &stride);
  if (!vertices) return points;
  float world[12] = {};
  QxNodeGetMatrix(floor, world, 2);
  // A vertex shared by several edges is added only once, and edge indices outside the mesh are
  // skipped.
  std::vector<bool> taken(static_cast<std::size_t>(count), false);
  for (const CArenaEdges::Edge& edge : battle.arenaEdges->Edges()) {
    for (const int index : {edge.a, edge.b}) {
      if (index < 0 || index >= count || taken[static_cast<std::size_t>(index)]) continue;
      taken[static_cast<std::size_t>(index)] = true;
      const float* v = vertices + static_cast<std::ptrdiff_t>(index) * stride;
      std::array<float, 3> point{};
      for (int axis = 0; axis < 3; ++axis)
        point[axis] = v[0] * world[axis] + v[1] * world[3 + axis] + v[2] * world[6 + axis] + world[9 + axis];
      points.push_back(point);
    }
  }
  return points;
}

}  // namespace game
