// The field's part of the stage operations: the party built, led, placed and handed the scene,
// the post-load set-up of the field, the encounter table, the force-feedback pulse, the world
// map's keys and the scene banner, filled into the game object's stage services.
#pragma once

namespace game {

class CGameMain;

void LinkStageHooks(CGameMain& game);
// The field's post-load set-up once the trigger lists are sorted again: the terrain boundary
// and the bounding volumes, the talking NPC and saved mode forgotten, the movement keys
// released, the encounter mask, the leader fully shown, one proximity scan and the display
// settings.
void SetUpFieldAfterLoad(CGameMain& game);

}  // namespace game
