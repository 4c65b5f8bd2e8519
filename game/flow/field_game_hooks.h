// What the field's interactions and input reach of the running game: stage changes, battles,
// object events, the look-at camera, the scene-14 mover, the automap and the switch bits; the
// mouse look over the field; the game commands' notices and screens.
#pragma once

namespace game {

class CGameMain;

void LinkFieldInteractionHooks(CGameMain& game);
void LinkFieldInputHooks(CGameMain& game);
// The game commands' notices and screens: items and money received, a new hint, the given item
// taken, the shop's trade window, the scene hidden while resting.
void LinkGameCommandHooks(CGameMain& game);

}  // namespace game
