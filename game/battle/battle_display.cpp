// Least form of the battle display: it shows nothing yet.
#include "game/battle/battle_display.h"

namespace game {

void CUIManager::SetGauge(int, int) {}

}  // namespace game
