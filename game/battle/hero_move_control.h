// The hero control states: they turn key sequences into the hero's moves while the player
// fights. One state per hero, both sharing the master state's operations.
// Least form: the operations other parts call; the phases are built later.
#pragma once

#include <vector>

#include "game/battle/battle_phases.h"

namespace game {

class CFEnemy;

class CMasterState : public CGBSState {
 public:
  int Step(CBattleSys* battle, int ticks) override;
  int OnMessage(CBattleSys* battle, int type, int a, int b) override;
  // After the hero took a hit: 1 hurt, 2 defended, -1 knocked down.
  virtual int OnHurt(CBattleSys* battle, int kind);
  virtual int MarkTargets(CBattleSys* battle);
  virtual int ResetControl(CBattleSys* battle);
  virtual int OnKey(CBattleSys* battle, int a, int b);
  virtual int OnMouseMove(CBattleSys* battle, int x, int y);
  virtual int OnLeftButton(CBattleSys* battle, int a, int b);
  virtual int OnRightButton(CBattleSys* battle, int a, int b);
  virtual int OnCommand(CBattleSys* battle, int id, int b);

  std::vector<CFEnemy*> marked;  // the targets marked for a shot or a song
};

// The first hero's state.
class CMVunState : public CMasterState {
 public:
  static CMVunState* Instance();
  int sideStep = 0;
};

// The second hero's state.
class CMRykState : public CMasterState {
 public:
  static CMRykState* Instance();
};

}  // namespace game
