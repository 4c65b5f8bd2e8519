// The structural check of the game object: every operation the game flow hands out to another
// part (an installed interface, a callback lent to the battle, the runner's actions, the
// console's game) and every part those operations call. A link between the game's own parts is
// never optional, so a whole game object lists none.
#pragma once

#include <string>
#include <vector>

namespace game {

class CGameMain;

// The names of the operations and parts that are not linked in this game object, in a fixed
// order; empty when every one is.
std::vector<std::string> UnlinkedOperations(const CGameMain& game);

}  // namespace game
