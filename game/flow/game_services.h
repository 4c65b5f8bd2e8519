// What the game's lower areas (components, data, world, interface, talk, cut-scenes, battle)
// may reach of the game flow. They include this header and nothing else of game/flow.
#pragma once

// The music player, whose two volumes the settings set.
#include "game/flow/cd_music.h"

namespace game {

// The 3D-hardware value: 0 on the software rasteriser; on the hardware path the engine's free
// texture memory in bytes once the engine has started (1 when that is 0). Creature, scene and
// fog code read it to choose between their hardware and software settings.
extern int Hardware3DValue;

}  // namespace game
