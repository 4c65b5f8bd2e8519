#include "game/battle/battle_services.h"

namespace game {

CBattleSystem* g_battleSystem = nullptr;

CMVunState* CMVunState::Instance() {
  static CMVunState state;
  return &state;
}

void CMVunState::OnEvent8(CBattleSystem*, int, int) { ++event8Count_; }

}  // namespace game
