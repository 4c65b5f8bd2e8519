// One enemy in a battle: a fighter with its own copy of the enemy's soul, a model from the
// battle creature directory, a hit-point bar, an action queue, fighting-style flags and the
// behaviour state machine.
// Least form: loading (the soul copy and the model), release and the fields the battle system
// and the behaviours read; the behaviour is built later.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/battle/fighter_hp_bar.h"
#include "game/battle/fighting_man.h"

namespace game {

class CGDEnemySoul;
class CUnitState;

class CFEnemy : public CFightingMan {
 public:
  CFEnemy();
  ~CFEnemy() override;

  // The soul copy of the database's enemy soul `id` and its model "<model name>.mcb"; 0 when
  // the database has no such soul or the model does not load.
  int Load(CBattleSys* battle, int id) override;
  void Release() override;
  int Tick(int ticks) override;
  void GetHoldInfo(int* value, int* valid) override;
  int ChangeHP(int delta, int* applied) override;
  int MakeMessage(int type, FighterMessage& message) override;
  int ReceiveMessage(const FighterMessage& message) override;

  // The enemy's own soul copy, null before loading.
  CGDEnemySoul* EnemySoul() const { return enemySoul.get(); }
  // The soul's id: the model number scripts, hit vertices and the console use; -1 without soul.
  int ModelNumber() const;

  FighterHpBar hpBar;
  CFightingMan* target = nullptr;
  CFightingMan* blocker = nullptr;
  std::vector<int> candidates;
  std::vector<int> actionQueue;
  int behaviourCode = 0;
  std::vector<int> styleFlags;
  void* overlay = nullptr;
  std::array<float, 3> moveDirection{};
  std::array<float, 3> moveTarget{};
  int blockedWord = 0;
  int aiEnabled = 1;
  int approachWord = 1;
  CUnitState* state = nullptr;
  int deathCamera = 0;
  int aggression = 100;
  std::unique_ptr<CGDEnemySoul> enemySoul;
};

}  // namespace game
