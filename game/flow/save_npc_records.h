// The scene-object records of a save slot's switch lists: the NPC states the game object keeps
// while a menu is open, as fifteen 32-bit values each
//   {action, flags, the path state and direction, position (3 floats), direction (3 floats),
//    the path's frame counter and key, three reserved zeros}.
#pragma once

#include "game/flow/game_object.h"
#include "game/flow/save_switch_lists.h"

namespace game {

SceneObjectRecord SceneObjectRecordOf(const CGameMain::SavedNpcState& state);
CGameMain::SavedNpcState SavedNpcStateOf(const SceneObjectRecord& record);

}  // namespace game
