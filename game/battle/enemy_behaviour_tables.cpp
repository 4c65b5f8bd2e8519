/*
 * Stateless tables and formulas that the enemy behaviours read: level scaling, distance classes,
 * facing limits, move and attack lists, MP costs, drawn timer lengths, heavy-hit effects, hit
 * direction, lying time and hit damage. The only shared state is platform::rand(), so each draw
 * here advances the same sequence that the behaviours use.
 */
#include "game/battle/enemy_behaviour_tables.h"

#include <algorithm>

#include "platform/random.h"

namespace game {

namespace {

// Near and far limits of a distance class; the class is set by which of them d is below.
int ClassByLimits(float distance, float nearLimit, float farLimit) {
  // The limits may come in either order. A distance exactly equal to a limit falls into the higher
  // class.
  if (distance < std::min(nearLimit, farLimit)) return 1;
  if (distance < std::max(nearLimit, farLimit)) return 2;
  return 3;
}

// Two candidate moves in the order the tables give them (push_back keeps the optimiser from
// warning about inserting into an empty vector).
void AppendMoves(std::vector<int>& moves, int first, int second) {
  moves.push_back(first);
  moves.push_back(second);
}

}  // namespace

float EnemyLevelScale(int heroLevel) {
  // Integer division gives 0 steps for levels 0-6 and 1 step for 7-13. From level 56 on, the clamp
  // holds 8 steps, so the scale runs from 1.0 to 2.04.
  const int steps = std::clamp(heroLevel / 7, 0, 8);
  return static_cast<float>(1.0 + 0.13 * steps);
}

int ScaleEnemyAttribute(int value, float scale) {
  // The product is truncated toward zero: 57 at scale 1.13 gives 64.41, which is stored as 64.
  return static_cast<int>(static_cast<double>(value) * static_cast<double>(scale));
}

int TargetDistanceClass(float distance, float ownRadius, float heroRadius, int fightClass) {
  // For an armed enemy with radius 40 against a hero of radius 30, the near limit is 35 and the
  // far limit is 30+35+30 = 95. A distance of 50 is then class 2.
  float nearLimit = ownRadius - 5.0f;
  float reach = 10.0f;
  if (fightClass == kArmed) {
    reach = 30.0f;
  } else if (fightClass == kThrower) {
    // A thrower's near limit depends on the hero's size instead of its own, which keeps it well
    // back.
    nearLimit = heroRadius + 50.0f;
    reach = 300.0f;
  }
  return ClassByLimits(distance, nearLimit, heroRadius + nearLimit + reach);
}

int AllyDistanceClass(float distance, float ownRadius) {
  return ClassByLimits(distance, ownRadius * 0.5f, ownRadius * 3.5f);
}

float FacingLimit(int fightClass) {
  if (fightClass == kArmed) return 20.0f;
  if (fightClass == kThrower) return 15.0f;
  return 30.0f;
}

std::vector<int> MovementCandidates(int distanceClass, int kindBits) {
  std::vector<int> moves;
  if (distanceClass == 3) {
    // In the far class each set bit adds its moves. Kind 2 also adds 102 and 103 about one time in
    // five, and kind 3 adds 97 one time in twenty-five.
    if (kindBits & kMoveKind1) moves.push_back(104);
    if (kindBits & kMoveKind2) {
      AppendMoves(moves, 105, 106);
      if (platform::rand() % 5 == 0) AppendMoves(moves, 102, 103);
    }
    if (kindBits & kMoveKind3) {
      moves.push_back(101);
      if (platform::rand() % 25 == 0) moves.push_back(97);
    }
  } else if (distanceClass == 1) {
    if (kindBits & kMoveKind1) moves.push_back(107);
    if (kindBits & kMoveKind3) moves.push_back(110);
    if (kindBits & kMoveKind2) AppendMoves(moves, 108, 109);
  } else if (distanceClass == 2 && (kindBits & kMoveSideStep)) {
    AppendMoves(moves, 116, 115);
  }
  return moves;
}

std::vector<int> ClassAttackCandidates(int fightClass) {
  if (fightClass == kArmed) return {141, 142, 143};
  if (fightClass == kThrower) return {151, 152, 153};
  return {131, 132, 133};
}

int MpCost(int costKind) {
  switch (costKind) {
    case 2:
    case 4:
    case 5:
      return 40;
    case 3:
      return 60;
    default:
      return 0;
  }
}

int PrepareTicks(int fightClass) {
  const int n = fightClass == kArmed ? 3 : fightClass == kThrower ? 4 : 2;
  // Armed gives 15 or 10 ticks, thrower 20 or 15, and any other class 10 or 5.
  return (n - platform::rand() % 2) * 5;
}

int PowerPrepareTicks() { return (platform::rand() % 3 + 3) * 5; }

int ResumeTicks(int behaviourCode) {
  switch (behaviourCode) {
    case 4:
      // Behaviour 4 draws 20-50 ticks, 5 draws 10-30, 6 and 7 draw 20-40, and 8 draws 40-70, all
      // in steps of 10.
      return (platform::rand() % 4 + 2) * 10;
    case 5:
      return (platform::rand() % 3 + 1) * 10;
    case 6:
    case 7:
      return (platform::rand() % 3 + 2) * 10;
    case 8:
      return (platform::rand() % 4 + 4) * 10;
    default:
      return 0;
  }
}

HeavyHitEffect HeavyHitFor(int index) {
  static constexpr HeavyHitEffect kHeavyHits[6] = {{511, 0}, {514, 3}, {513, 2}, {515, 4}, {516, 5}, {513, 2}};
  return kHeavyHits[index >= 0 && index < 6 ? index : 0];
}

int HitDirectionClass(float angle) {
  if (angle > 60.0f && angle <= 120.0f) return 3;
  if (angle > -60.0f && angle <= 60.0f) return 2;
  if (angle > -120.0f && angle <= -60.0f) return 4;
  return 1;
}

// With 30 of 100 HP this gives 90 - 15 = 75 ticks, and full HP gives 40. The division truncates.
int LyingTicks(int hp, int maxHp) { return maxHp == 0 ? 90 : 90 - hp * 50 / maxHp; }

int HitDamage(int defence, int strength) { return defence / 10 - strength; }

}  // namespace game
