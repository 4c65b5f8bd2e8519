// Least form of the hero control states: every operation answers without acting.
#include "game/battle/hero_move_control.h"

namespace game {

int CMasterState::Step(CBattleSys*, int) { return 1; }
int CMasterState::OnMessage(CBattleSys*, int, int, int) { return 1; }
int CMasterState::OnHurt(CBattleSys*, int) { return 0; }
int CMasterState::MarkTargets(CBattleSys*) { return 0; }
int CMasterState::ResetControl(CBattleSys*) { return 0; }
int CMasterState::OnKey(CBattleSys*, int, int) { return 0; }
int CMasterState::OnMouseMove(CBattleSys*, int, int) { return 0; }
int CMasterState::OnLeftButton(CBattleSys*, int, int) { return 0; }
int CMasterState::OnRightButton(CBattleSys*, int, int) { return 0; }
int CMasterState::OnCommand(CBattleSys*, int, int) { return 0; }

CMVunState* CMVunState::Instance() {
  static CMVunState state;
  return &state;
}

CMRykState* CMRykState::Instance() {
  static CMRykState state;
  return &state;
}

}  // namespace game
