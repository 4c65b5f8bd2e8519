// Least form of the trap manager: it keeps its configuration and throws nothing yet.
#include "game/battle/traps.h"

namespace game {

CXPTrapManager::CXPTrapManager(CBattleSys* owner, int trapLevel, int trapPeriod, const float* throwPoints, int count)
    : battle(owner), level(trapLevel), period(trapPeriod) {
  for (int i = 0; throwPoints && i < count; ++i)
    points.push_back({throwPoints[3 * i], throwPoints[3 * i + 1], throwPoints[3 * i + 2]});
}

void CXPTrapManager::Update(int) {}

}  // namespace game
