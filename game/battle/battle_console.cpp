// Least form of the battle console: it takes no command yet.
#include "game/battle/battle_console.h"

namespace game {

int CBattleConsole::Execute(CBattleSys*, const std::string&) { return 0; }

void CBattleConsole::Draw(CBattleSys*, int) {}

}  // namespace game
