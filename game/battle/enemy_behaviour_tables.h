// The enemies' decision tables: level scaling of an enemy's soul, distance classes and facing
// limits by fighting class, the moves offered for a distance, attack lists, MP costs, timer
// lengths drawn for preparing and resuming attacks, and how hits are taken.
#pragma once

#include <vector>

namespace game {

// Enemy soul attributes scale with the hero's level L: x = 1 + 0.13 min(L / 7, 8).
float EnemyLevelScale(int heroLevel);
// trunc(value x), the product formed in double.
int ScaleEnemyAttribute(int value, float scale);

// Fighting classes.
inline constexpr int kBareHanded = 0;
inline constexpr int kArmed = 1;
inline constexpr int kThrower = 2;

// 1 near (closer than both limits), 2 in range, 3 far, for the distance to the target.
int TargetDistanceClass(float distance, float ownRadius, float heroRadius, int fightClass);
// The same rule for an ally, with limits of 0.5 and 3.5 times the own radius.
int AllyDistanceClass(float distance, float ownRadius);
// The greatest facing angle (degrees) at which the class may attack: 30, 20 or 15.
float FacingLimit(int fightClass);

// Movement kind bits.
inline constexpr int kMoveKind1 = 1;
inline constexpr int kMoveKind2 = 2;
inline constexpr int kMoveKind3 = 4;
inline constexpr int kMoveSideStep = 8;
// The moves offered for a distance class and kind bits, in order; the rare moves draw rand().
std::vector<int> MovementCandidates(int distanceClass, int kindBits);
// The three attacks of a fighting class (bare-handed for any other class).
std::vector<int> ClassAttackCandidates(int fightClass);

// 40 for kinds 2, 4 and 5, 60 for kind 3, else 0.
int MpCost(int costKind);
// Ticks an attack is prepared: 5-10, 10-15 or 15-20 by class.
int PrepareTicks(int fightClass);
// Extra preparation of a powered attack (behaviour 8): 15, 20 or 25 ticks.
int PowerPrepareTicks();
// Ticks before attacking again after a hit, by the attack kind (4-8); 0 for any other.
int ResumeTicks(int behaviourCode);

// How a heavy hit lands: index 0-5 names the hurt action and the hit side; any other index is
// taken as 0.
struct HeavyHitEffect {
  int action = 0;
  int hitSide = 0;
};
HeavyHitEffect HeavyHitFor(int index);

// The direction class of the hit from a signed angle (degrees) between the own facing and the
// direction from the hero: (60, 120] 3, (-60, 60] 2, (-120, -60] 4, else 1.
int HitDirectionClass(float angle);
// Ticks an enemy hit while preparing or resuming lies: 90 - HP 50 / maxHP (90 for max HP 0).
int LyingTicks(int hp, int maxHp);
// HP change of a hit: defence / 10 - strength.
int HitDamage(int defence, int strength);

}  // namespace game
