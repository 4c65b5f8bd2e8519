// The decisions and actions the enemy behaviour states are built from: who an enemy goes for,
// how far away it is, which moves it queues, when an attack may start, how hits, cures,
// threats, paralysis and disarm attempts are taken. Randomness is drawn in the order given.
#pragma once

#include <array>
#include <vector>

namespace game {

class CBattleSys;
class CFEnemy;
class CFightingMan;
struct FighterMessage;

// ---- Fighter tests ----
bool IsDead(const CFightingMan& fighter);
bool IsLowHp(const CFightingMan& fighter);
bool IsOutOfFight(const CFightingMan& fighter);
bool TargetAlive(const CFEnemy& enemy);
// A timer of the key with ticks left.
bool TimerRuns(const CFightingMan& fighter, int key);
// The current action plays and the fighter is neither out of the fight nor paralysed.
bool IsActingNow(const CFightingMan& fighter);

// ---- The common step ----
void RegainMp(CFEnemy& enemy, int ticks);
// The first fighter in the way becomes the blocker; then (with `notify`, when it is not the
// target) the state's OnBlocked, and the action is pushed past its hold.
void SearchBlocker(CFEnemy& enemy, bool notify);
void UpdateMoveTarget(CFEnemy& enemy);
void TurnTowardMoveTarget(CFEnemy& enemy, int ticks);

// ---- The action queue ----
// Adds the action as a candidate when the enemy owns it and nothing blocks its path.
bool TryCandidate(CFEnemy& enemy, int id);
// Reduces the candidates to one, queues it and performs the front of the queue; 0 when the
// current action may not be interrupted or nothing is queued (action 11 is queued then).
int PerformNext(CFEnemy& enemy);
void AddMovementCandidates(CFEnemy& enemy, int distanceClass, int kindBits);
// Side steps 116 and 115 for OnBlocked; when neither is possible the queue holds action 11.
bool SideStepChoice(CFEnemy& enemy);
// Attack kind 6 steps aside instead of attacking an enemy facing it.
bool FaceToFaceSideStep(CFEnemy& enemy);

// ---- Choices ----
int TargetDistanceClassOf(CFEnemy& enemy);
int AllyDistanceClassOf(CFEnemy& enemy);
bool ApproachChoice(CFEnemy& enemy);
int PickMovementKind(CFEnemy& enemy);
int PickAttackKind(CFEnemy& enemy);
bool IdleChoice(CFEnemy& enemy);
bool FindWeakAlly(CFEnemy& enemy);
bool FindParalysedAlly(CFEnemy& enemy);

// ---- Attacks ----
bool AttackMayStart(CFEnemy& enemy);
void StartPreparing(CFEnemy& enemy);
void StopPreparing(CFEnemy& enemy);
void StartAttack(CFEnemy& enemy);
// On a key frame: throws (class 2, result 0) or sends the hit; the target's answer.
int DeliverAttack(CFEnemy& enemy);
void StartResuming(CFEnemy& enemy);
void StopResuming(CFEnemy& enemy);
void TargetLostReaction(CFEnemy& enemy);
// Every enemy of the fight, this one first, reacts to its target's death.
void AllTargetLostReactions(CFEnemy& enemy);

// ---- Taking hits ----
void TakeHit(CFEnemy& enemy, const FighterMessage& message);
// A heavy hit whose index (value 4) lies outside 0 to 5 is ignored. Otherwise it lands 4 in
// 5 (damage, the hurt action and hit side of its index) and is guarded the fifth time. True
// when it landed.
bool TakeHeavyHit(CFEnemy& enemy, const FighterMessage& message);
void TakeDirectHit(CFEnemy& enemy, const FighterMessage& message);
void SetLyingTimer(CFEnemy& enemy);
void GetUp(CFEnemy& enemy);
void SideStepPush(CFEnemy& enemy);
// The blocker-free push of a knocked-down or disarmed enemy (no OnBlocked).
void DropWeapon(CFEnemy& enemy);

// ---- Other messages ----
bool DisarmTest(CFEnemy& enemy, const FighterMessage& message);
void DisarmReaction(CFEnemy& enemy);
void DisarmResisted(CFEnemy& enemy);
bool ParalyseTest(CFEnemy& enemy, const FighterMessage& message);
void ParalyseReaction(CFEnemy& enemy);
void ParalyseResisted(CFEnemy& enemy);
bool ScareTest(CFEnemy& enemy);
void RetreatChoice(CFEnemy& enemy);
void RaiseAggression(CFEnemy& enemy);
void ChooseEscapePoint(CFEnemy& enemy);
void EscapeCheck(CFEnemy& enemy);
// Within its radius of the escape point with escape mode on.
bool AtEscapePoint(const CFEnemy& enemy);
void LeaveFight(CFEnemy& enemy);
void CureSelf(CFEnemy& enemy);
void CureTarget(CFEnemy& enemy);
void StartCureCast(CFEnemy& enemy);
void StartReleaseCast(CFEnemy& enemy);
void ReleaseTarget(CFEnemy& enemy);
void EndParalysisByRelease(CFEnemy& enemy);
void AlarmAllies(CFEnemy& enemy);
// True when another enemy of the fight is still in it.
bool OtherEnemyInFight(const CFEnemy& enemy);
// Slow motion 32 and the camera on the enemy, the music stopped and "enemydie" played.
void LastEnemyDeathSequence(CFEnemy& enemy);
// Slow motion of the dying enemy by the third of its death action reached, set as it reaches it.
void DeathSlowMotion(CFEnemy& enemy);
void DeathCameraStep(CFEnemy& enemy, int ticks);
// The camera stops following, the slow motion ends.
void EndDeathCamera(CFEnemy& enemy);
// The frame divisor of the enemy, the hero and the battle.
void SetBattleSlowMotion(CFEnemy& enemy, int divisor);
// The vertices of the arena's floor outline, in the world.
std::vector<std::array<float, 3>> EscapePoints(const CBattleSys& battle);

}  // namespace game
