#include "game/flow/game_services.h"

namespace game {

int Hardware3DValue = 0;

}  // namespace game
