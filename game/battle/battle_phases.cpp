// Least form of the system control state: it steps nothing yet.
#include "game/battle/battle_phases.h"

namespace game {

CSysState* CSysState::Instance() {
  static CSysState state;
  return &state;
}

int CSysState::Step(CBattleSys*, int) { return 1; }

int CSysState::OnMessage(CBattleSys*, int, int, int) { return 1; }

}  // namespace game
