// One enemy in a battle: a fighter with its own copy of the enemy's soul scaled to the hero's
// level, a model from the battle creature directory, a hit-point bar, an action queue, the
// fighting-style flags of its model and the behaviour state machine that drives it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/fighter_hp_bar.h"
#include "game/battle/fighting_man.h"
#include "game/battle/fighting_styles.h"

namespace game {

class CGDEnemySoul;
class CUnitState;

class CFEnemy : public CFightingMan {
 public:
  // Actions 521-526 (getting up) never start an effect set.
  static constexpr int kFirstGetUpAction = 521;
  static constexpr int kLastGetUpAction = 526;

  // In the wait state with its AI on, aggression 100.
  CFEnemy();
  ~CFEnemy() override;

  void Init() override;
  // The soul copy of the database's enemy soul `id` scaled to the hero's level, the model,
  // hit vertices, ranges, HP bar, AI reset and, for an armed enemy, its weapon; 0 for an
  // unknown id, an unusable model name or a model that does not load.
  int Load(CBattleSys* battle, int id) override;
  void Release() override;
  // The fighter's tick, then (AI on) the state's update; an armed enemy that lost its weapon
  // drops it.
  int Tick(int ticks) override;
  // Performs the action, then starts the effect set of the action's effect number when its
  // file exists.
  int PerformAction(int id) override;
  void GetHoldInfo(int* value, int* valid) override;
  int PlayStand() override;
  // HP by delta (within the maximum) and the bar to match.
  int ChangeHP(int delta, int* applied) override;
  // Hits (1), cures (2) and releases (6); 0 for any other type.
  int MakeMessage(int type, FighterMessage& message) override;
  // To the current state's event by type; paralyse and disarm messages then alarm the allies.
  int ReceiveMessage(const FighterMessage& message) override;
  // Attack (attribute 9): x0.7 without its weapon, x1.3-1.5 for a powered attack.
  int GetAttackPower() override;

  // Targets the hero, clears the queue (action 11 waits in it), chooses the fighting class by
  // the attacks owned and reads the model's fighting style.
  void ResetAi();
  // The HP bar centred above the body (above the model's place when it has no body parts),
  // facing against the node's forward vector (the enemy's own, or the camera's while the
  // player aims at it).
  void PlaceHpBar(QxNodeHandle facing);
  // Called by the overlay that binds to this enemy.
  void SetOverlay(AiOverlay* shownBy) { overlay = shownBy; }

  CGDEnemySoul* EnemySoul() const { return enemySoul.get(); }
  // The soul's id: the model number scripts, hit vertices and the console use; -1 without soul.
  int ModelNumber() const;
  // The model file of an enemy record ("Slime.MCB"), "" when its name is no safe file name.
  static std::string ModelFileOf(const CGDEnemySoul& record);

  FighterHpBar hpBar;
  CFightingMan* target = nullptr;
  CFightingMan* blocker = nullptr;
  std::vector<int> candidates;
  std::vector<int> actionQueue;
  int behaviourCode = 0;
  StyleFlagList styleFlags;
  AiOverlay* overlay = nullptr;
  std::array<float, 3> moveDirection{};
  std::array<float, 3> moveTarget{};
  int blockedWord = 0;
  int aiEnabled = 1;
  int approachWord = 1;
  CUnitState* state = nullptr;
  int deathCamera = 0;
  // The slow motion the enemy's death last set (0 before it set any).
  int deathSlowMotion = 0;
  int aggression = 100;
  // Whether the last attack's key frame landed a hit.
  int hitLanded = 0;
  std::unique_ptr<CGDEnemySoul> enemySoul;

 private:
  void ScaleToHeroLevel();
  void FindHitVertices();
  void UpdateHpBar();
};

}  // namespace game
