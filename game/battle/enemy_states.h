// The enemy behaviour states: stateless singletons that run an enemy's behaviour and react to
// the messages it receives.
// Least form: the base the enemy fighter points at; the states are built later.
#pragma once

namespace game {

class CFEnemy;
struct FighterMessage;

class CUnitState {
 public:
  virtual ~CUnitState() = default;
  virtual int Update(CFEnemy& enemy, int ticks) = 0;
  virtual int OnMessage(CFEnemy& enemy, const FighterMessage& message) = 0;
};

}  // namespace game
