// What the lower areas (the sprite windows' frame procedures) may reach of the battle. They
// include this header and nothing else of game/battle.
#pragma once

namespace game {

class CBattleSys;

// The battle system while it lives, else null.
extern CBattleSys* g_battleSystem;

// The first hero's right-button operation with (battle, 0, 0), which the display's run icon
// timer calls at the end of a run; counted for the callers that watch it.
void FirstHeroRightButton(CBattleSys* battle);
// How many times FirstHeroRightButton has run.
int FirstHeroRightButtonCount();

}  // namespace game
