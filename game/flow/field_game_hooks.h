// What the field's interactions and input reach of the running game: stage changes, battles,
// object events, the look-at camera, the scene-14 mover, the automap and the switch bits; the
// mouse look over the field.
#pragma once

namespace game {

class CGameMain;

void LinkFieldInteractionHooks(CGameMain& game);
void LinkFieldInputHooks(CGameMain& game);

}  // namespace game
