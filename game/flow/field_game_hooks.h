// What the field's interactions and input reach of the running game: stage changes, battles,
// object events, the look-at camera, the scene-14 mover, the automap and the switch bits; the
// main menu, the talk player, the world map, the cut-scene skip and the mouse look.
#pragma once

namespace game {

class CGameMain;

void LinkFieldInteractionHooks(CGameMain& game);
void LinkFieldInputHooks(CGameMain& game);

}  // namespace game
