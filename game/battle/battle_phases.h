// The battle's control states: the abstract state whose step the battle system runs each
// frame and which receives every input event, and the system state that runs the phases
// belonging to no hero (opening, victory, defeat, end).
// Least form: the calls the battle system makes; the phases themselves are built later.
#pragma once

namespace game {

class CBattleSys;

class CGBSState {
 public:
  virtual ~CGBSState() = default;
  virtual int Step(CBattleSys* battle, int ticks) = 0;
  virtual int OnMessage(CBattleSys* battle, int type, int a, int b) = 0;
};

class CSysState : public CGBSState {
 public:
  // The one system state, never deleted.
  static CSysState* Instance();
  int Step(CBattleSys* battle, int ticks) override;
  int OnMessage(CBattleSys* battle, int type, int a, int b) override;
};

}  // namespace game
