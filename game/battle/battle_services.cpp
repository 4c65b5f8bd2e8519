/*
 * Holds the battle-system pointer that the lower areas read, and forwards the run icon's right
 * button to the first hero's state, counting each call.
 */
#include "game/battle/battle_services.h"

#include "game/battle/hero_move_control.h"

namespace game {
namespace {
int g_firstHeroRightButtonCount = 0;
}  // namespace

CBattleSys* g_battleSystem = nullptr;

void FirstHeroRightButton(CBattleSys* battle) {
  ++g_firstHeroRightButtonCount;
  CMVunState::Instance()->OnRightButton(battle, 0, 0);
}

int FirstHeroRightButtonCount() { return g_firstHeroRightButtonCount; }

}  // namespace game
